/*
 * Maps typed characters to the keys of the keyboard picture, turns each key's counts into a tint
 * and paints the tinted keyboard. heatKeyCounts sums a tally per key. heatScale fixes the range
 * over those sums, heatFraction places one value on it, and heatTint turns that place into a
 * colour, which heatMapPicture applies key by key. heatKeyOf and heatKeyCaption read one table
 * built on first use, while heatNeighbour and heatMapPicture use the table they are passed.
 */
#include "results/KeyHeatRules.h"

#include "core/Palette.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quenor {

namespace {

// Built on the first call and kept for the program's life; a function-local static is initialised
// once, even under concurrent first calls.
const KeyTable& keyTable() {
    static const KeyTable table = mzKeyTableSet();
    return table;
}

// Linear blend per channel, rounded to nearest: from 0 to 255 at t = 0.5 gives 127.5, which rounds
// to 128. Alpha is not blended, so the result is opaque.
QColor mix(const QColor& a, const QColor& b, double t) {
    const auto channel = [t](int from, int to) { return int(std::lround(from + (to - from) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

QString percent(double rate) {
    return QString::number(rate * 100.0, 'f', 1) + u'%';
}

}  // namespace

bool isHeatKey(int key) {
    return key >= KeyTable::kSpaceBar && key <= KeyTable::kBackslashKey;
}

// Unshifted characters are searched over every key before shifted ones, so a character found both
// ways goes to the key that types it without Shift; -1 means no key has it.
int heatKeyOf(QChar c) {
    if (c == u' ') return KeyTable::kSpaceBar;
    const KeyTable& table = keyTable();
    for (int key = 1; key <= KeyTable::kBackslashKey; ++key)
        if (table.keys[size_t(key)].unshifted == c) return key;
    for (int key = 1; key <= KeyTable::kBackslashKey; ++key)
        if (table.keys[size_t(key)].shifted == c) return key;
    return -1;
}

// Characters on no key are dropped, and several characters of one key, such as its shifted and
// unshifted forms, add into that key's count.
std::array<KeyCount, KeyTable::kKeyCount> heatKeyCounts(const KeyTally& tally) {
    std::array<KeyCount, KeyTable::kKeyCount> counts{};
    for (const auto& [c, count] : tally.keys()) {
        const int key = heatKeyOf(QChar(c));
        if (key >= 0) counts[size_t(key)] += count;
    }
    return counts;
}

std::optional<double> heatValue(const KeyCount& count, HeatMeasure measure) {
    return measure == HeatMeasure::MissRate ? count.missRate() : count.meanInterval();
}

// Mean intervals span the fastest to the slowest key that has a mean, and keys without one are
// left out. With no timed key at all the scale stays 0..0, which heatFraction treats as empty.
HeatScale heatScale(HeatMeasure measure, const std::array<KeyCount, KeyTable::kKeyCount>& counts) {
    if (measure == HeatMeasure::MissRate) return {0.0, kMissRateScaleTop};
    double low = std::numeric_limits<double>::max();
    double high = 0;
    bool any = false;
    for (const KeyCount& c : counts) {
        if (const auto v = c.meanInterval()) {
            low = std::min(low, *v);
            high = std::max(high, *v);
            any = true;
        }
    }
    return any ? HeatScale{low, high} : HeatScale{};
}

double heatFraction(double value, const HeatScale& scale) {
    // Catches a scale with one timed key (low == high) and the empty scale, so there is no
    // division by zero and every value sits at 0. On 100..200 ms, 150 ms gives 0.5 and 250 ms
    // clamps to 1.
    if (!(scale.high > scale.low)) return 0.0;
    return std::clamp((value - scale.low) / (scale.high - scale.low), 0.0, 1.0);
}

QColor heatTint(double fraction) {
    const QColor& pale = palette::HeatPale;
    const QColor& orange = palette::Orange;
    const QColor& red = palette::Red;
    const double f = std::clamp(fraction, 0.0, 1.0);
    // Two halves of equal width: 0.25 is halfway from pale to orange, 0.5 is exactly orange and
    // 0.75 is halfway from orange to red.
    return f < 0.5 ? mix(pale, orange, f * 2.0) : mix(orange, red, (f - 0.5) * 2.0);
}

QStringList heatLegendLabels(HeatMeasure measure, const HeatScale& scale) {
    // On the fixed 0..0.20 scale this gives 0%, 10% and 20%. Only the top label gets the or-more
    // suffix, because a higher rate is tinted the same.
    if (measure == HeatMeasure::MissRate) {
        const auto whole = [](double rate) { return QString::number(std::lround(rate * 100.0)) + u'%'; };
        return {whole(scale.low), whole((scale.low + scale.high) / 2.0), whole(scale.high) + QStringLiteral("以上")};
    }
    const auto ms = [](double v) { return QString::number(std::lround(v)) + QStringLiteral("ms"); };
    return {ms(scale.low), ms((scale.low + scale.high) / 2.0), ms(scale.high)};
}

QString heatKeyCaption(int key) {
    if (key == KeyTable::kSpaceBar) return QStringLiteral("SPACE");
    if (!isHeatKey(key)) return {};
    const KeyEntry& entry = keyTable().keys[size_t(key)];
    if (entry.shifted.isLetter()) return QString(entry.shifted);
    return entry.unshifted.isNull() ? QString(entry.shifted) : QString(entry.unshifted);
}

QString heatKeyText(int key, const KeyCount& count) {
    QString text = heatKeyCaption(key) + QStringLiteral(" キー：");
    // A key that was neither shown nor timed gets only the not-typed-yet message. Otherwise the
    // shown count always appears, and the miss and mean parts each appear only when the count has
    // that value.
    if (count.expected == 0 && count.intervalCount == 0) return text + QStringLiteral("まだ打っていません");
    QStringList parts;
    parts << QStringLiteral("出題 %1 回").arg(count.expected);
    if (const auto rate = count.missRate())
        parts << QStringLiteral("ミス %1 回 (%2)").arg(count.misses).arg(percent(*rate));
    if (const auto mean = count.meanInterval()) parts << QStringLiteral("平均 %1 ms").arg(std::lround(*mean));
    return text + parts.join(QStringLiteral("　"));
}

// Scans every heat key and keeps the fitting one with the least distance. A non-heat key, or a
// direction with no fitting key, returns key unchanged. Ties go to the lower key number, because
// only a strictly smaller distance replaces best.
int heatNeighbour(const KeyTable& table, int key, ArrowDirection direction) {
    if (!isHeatKey(key)) return key;
    const QRect from = table.keys[size_t(key)].rect;
    int best = key;
    double bestDistance = std::numeric_limits<double>::max();
    for (int other = KeyTable::kSpaceBar; other <= KeyTable::kBackslashKey; ++other) {
        if (other == key) continue;
        const QRect to = table.keys[size_t(other)].rect;
        const int dx = to.center().x() - from.center().x();
        const int dy = to.center().y() - from.center().y();
        // Centres less than half this key's height apart count as one row, while Up and Down take
        // only keys at least half a height away, so the two sets never overlap.
        const bool sameRow = std::abs(dy) < from.height() / 2;
        bool fits = false;
        switch (direction) {
            case ArrowDirection::Left:
                fits = sameRow && dx < 0;
                break;
            case ArrowDirection::Right:
                fits = sameRow && dx > 0;
                break;
            case ArrowDirection::Up:
                fits = dy <= -from.height() / 2;
                break;
            case ArrowDirection::Down:
                fits = dy >= from.height() / 2;
                break;
        }
        if (!fits) continue;
        // The nearest row first, then the nearest key in it.
        const double distance = sameRow ? std::abs(dx) : std::abs(dy) * 1000.0 + std::abs(dx);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = other;
        }
    }
    return best;
}

QImage heatMapPicture(const QImage& keyboard, const KeyTable& table,
                      const std::array<KeyCount, KeyTable::kKeyCount>& counts, HeatMeasure measure, int selected) {
    // Without the game's picture a blank one of the picture size is made and each key is drawn as
    // a plain rounded rectangle. The captions come after the tints so that they stay on top.
    QImage picture = keyboard.isNull() ? QImage(kKeyboardPictureSize, QImage::Format_RGB32)
                                       : keyboard.convertToFormat(QImage::Format_RGB32);
    if (keyboard.isNull()) picture.fill(palette::KeyboardBlank);
    const HeatScale scale = heatScale(measure, counts);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    for (int key = KeyTable::kSpaceBar; key <= KeyTable::kBackslashKey; ++key) {
        const QRectF r = QRectF(table.keys[size_t(key)].rect).adjusted(1.5, 1, -1.5, -3.5);
        const auto value = heatValue(counts[size_t(key)], measure);
        if (keyboard.isNull()) {
            p.setPen(QPen(palette::Ink, 1));
            p.setBrush(palette::Paper);
            p.drawRoundedRect(r, 3, 3);
        }
        if (!value) continue;  // a key never typed stays as the picture shows it
        QColor tint = heatTint(heatFraction(*value, scale));
        tint.setAlpha(170);  // the key's own legend still shows through
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(r, 3, 3);
    }
    if (keyboard.isNull()) {
        // Without the game's picture the keys carry a plain legend of their own.
        QFont f = p.font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(palette::Ink);
        for (int key = KeyTable::kSpaceBar; key <= KeyTable::kBackslashKey; ++key)
            p.drawText(table.keys[size_t(key)].rect.adjusted(3, 1, -2, -4), Qt::AlignLeft | Qt::AlignTop,
                       heatKeyCaption(key));
    }
    // The outline is drawn last so it lies above the tints; -1 or any non-heat key draws none.
    if (isHeatKey(selected)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(palette::Ink, 3));
        p.drawRoundedRect(QRectF(table.keys[size_t(selected)].rect).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    p.end();
    return picture;
}

}  // namespace quenor
