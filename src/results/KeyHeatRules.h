#pragma once

#include "core/KeyTally.h"
#include "keyboard/KeyTable.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace quenor {

// What the heat map tints the keys by.
enum class HeatMeasure { MissRate, MeanInterval };

// The runs the heat map sums: the last 10, the last 50, or all.
inline constexpr std::array<int, 3> kHeatSpans{10, 50, 0};

// The keys of the keyboard picture that a character is typed on (each
// character belongs to one key: the backslash to the key right of "^").
int heatKeyOf(QChar c);
// The counts of every key of the picture, summed over its characters.
std::array<KeyCount, KeyTable::kKeyCount> heatKeyCounts(const KeyTally& tally);

// The value a key is tinted by: its miss rate (0..1) or its mean interval in
// ms; none for a key never typed (or never timed).
std::optional<double> heatValue(const KeyCount& count, HeatMeasure measure);

// The scale of the tints. Miss rates run from 0 to a fixed 20 % (a key missed
// more often is as red as the scale goes), so maps of different runs compare;
// mean intervals run from the fastest to the slowest key shown.
struct HeatScale {
    double low = 0;
    double high = 0;
};
HeatScale heatScale(HeatMeasure measure, const std::array<KeyCount, KeyTable::kKeyCount>& counts);
inline constexpr double kMissRateScaleTop = 0.20;

// Where a value lies on the scale, 0..1 (clamped; 0 when the scale is empty).
double heatFraction(double value, const HeatScale& scale);
// The tint of a fraction: pale yellow through orange to red.
QColor heatTint(double fraction);
// The legend's labels at 0, 0.5 and 1 of the scale: "0%", "10%", "20%以上";
// or the intervals in ms ("120ms").
QStringList heatLegendLabels(HeatMeasure measure, const HeatScale& scale);

// The line that shows a key's numbers: "F キー：出題 120 回　ミス 8 回 (6.7%)　平均 210 ms".
QString heatKeyText(int key, const KeyCount& count);
// The caption of a key ("SPACE" for the space bar, the shifted letter for a
// letter key, otherwise the unshifted character).
QString heatKeyCaption(int key);

// The next key from `key` in an arrow direction (the nearest key of the row
// above or below, or the neighbour in the row); `key` itself at an edge.
enum class ArrowDirection { Left, Right, Up, Down };
int heatNeighbour(const KeyTable& table, int key, ArrowDirection direction);

// The keyboard picture with each typed key tinted; `selected` (or -1) is
// outlined.
QImage heatMapPicture(const QImage& keyboard, const KeyTable& table,
                      const std::array<KeyCount, KeyTable::kKeyCount>& counts, HeatMeasure measure, int selected);

// The keys the heat map shows (every character key and the space bar).
bool isHeatKey(int key);

}  // namespace quenor
