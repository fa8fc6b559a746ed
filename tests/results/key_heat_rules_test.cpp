/*
 * Tests the rules behind the per-key heat map. They cover how a character maps to a key of the
 * keyboard picture, how a tally folds into per-key counts, and how miss rates and mean intervals
 * become a 0–1 fraction and then a tint. They also cover arrow movement between keys, the one-line
 * text for a key and the tinted picture. Counts come from countsWith, which runs the same path as
 * the program: characters go into a KeyTally and heatKeyCounts folds it into one KeyCount per key
 * index.
 */
#include "results/KeyHeatRules.h"

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// Adds each pair to one tally, so a key's shifted and unshifted characters can both be given and
// must end up summed in the same slot by heatKeyCounts.
std::array<KeyCount, KeyTable::kKeyCount> countsWith(std::initializer_list<std::pair<QChar, KeyCount>> keys) {
    KeyTally t;
    for (const auto& [c, count] : keys) t.add(c, count);
    return heatKeyCounts(t);
}

TEST(KeyHeatRules, EachCharacterBelongsToOneKeyOfThePicture) {
    const KeyTable table = mzKeyTableSet();
    struct Case {
        QChar c;
        int key;
    };
    const Case cases[] = {
        {u'a', 26},
        {u'A', 26},
        {u'1', 1},
        {u'!', 1},
        {u' ', KeyTable::kSpaceBar},
        {u'\\', KeyTable::kYenKey},  // not also the key left of the right Shift
        {u'_', KeyTable::kBackslashKey},
        {u'0', 10},
        {u'+', 35},
        {u'あ', -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.c).toStdString());
        EXPECT_EQ(heatKeyOf(c.c), c.key);
        if (c.key > 0) {
            // A positive index must name a key whose unshifted or shifted character is the tested
            // one. The -1 case, a character on no key, has no slot to check.
            EXPECT_TRUE(table.keys[size_t(c.key)].unshifted == c.c || table.keys[size_t(c.key)].shifted == c.c);
        }
    }
    // Both characters of a key add up; characters on no key are left out.
    const auto counts = countsWith({{u'a', {10, 1, 1000, 9}}, {u'A', {5, 2, 600, 5}}, {u'あ', {3, 3, 0, 0}}});
    // Worked sum: 'a' and 'A' share key 26, so expected is 10 + 5 = 15 and misses 1 + 2 = 3. The
    // mean interval is (1000 + 600) / (9 + 5) = 1600 / 14. 'あ' has no key, so the total over all
    // slots stays 15.
    EXPECT_EQ(counts[26].expected, 15);
    EXPECT_EQ(counts[26].misses, 3);
    EXPECT_DOUBLE_EQ(*counts[26].meanInterval(), 1600.0 / 14.0);
    qint64 all = 0;
    for (const KeyCount& c : counts) all += c.expected;
    EXPECT_EQ(all, 15);
}

TEST(KeyHeatRules, MissRatesTintOnAFixedScaleAndIntervalsFromTheFastestToTheSlowestKey) {
    // Miss rates use a fixed scale, 0 to 20 % as the legend below shows. Intervals run from the
    // smallest to the largest mean interval among timed keys: f is 20000 / 100 = 200 ms and j is
    // 60000 / 100 = 600 ms. k has no intervals, so it adds nothing to the time scale.
    const auto counts = countsWith({{u'f', {100, 2, 20000, 100}},   // 2 %, 200 ms
                                    {u'j', {100, 30, 60000, 100}},  // 30 %, 600 ms
                                    {u'k', {50, 5, 0, 0}}});        // 10 %, never timed
    const HeatScale rates = heatScale(HeatMeasure::MissRate, counts);
    const HeatScale times = heatScale(HeatMeasure::MeanInterval, counts);
    EXPECT_DOUBLE_EQ(times.low, 200.0);
    EXPECT_DOUBLE_EQ(times.high, 600.0);
    struct Case {
        QChar key;
        HeatMeasure measure;
        // A reference is enough here because rates and times outlive the cases array.
        const HeatScale& scale;
        std::optional<double> fraction;
    };
    const Case cases[] = {
        {u'f', HeatMeasure::MissRate, rates, 0.1},          {u'j', HeatMeasure::MissRate, rates, 1.0},  // above the top
        {u'k', HeatMeasure::MissRate, rates, 0.5},          {u'f', HeatMeasure::MeanInterval, times, 0.0},
        {u'j', HeatMeasure::MeanInterval, times, 1.0},      {u'k', HeatMeasure::MeanInterval, times, std::nullopt},
        {u'a', HeatMeasure::MissRate, rates, std::nullopt},  // never typed: stays plain
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.key).toStdString());
        const auto value = heatValue(counts[size_t(heatKeyOf(c.key))], c.measure);
        // Checked before dereferencing, so a key without a value never reaches heatFraction.
        ASSERT_EQ(value.has_value(), c.fraction.has_value());
        if (value) {
            EXPECT_NEAR(heatFraction(*value, c.scale), *c.fraction, 1e-9);
        }
    }
    // One timed key only: no range, so nothing stands out.
    EXPECT_EQ(heatFraction(300, HeatScale{300, 300}), 0.0);
    // The legend gives the low end, the middle and the top. Only the rate top carries 以上, because
    // rates beyond it clamp to the top colour.
    EXPECT_EQ(heatLegendLabels(HeatMeasure::MissRate, rates), (QStringList{"0%", "10%", "20%以上"}));
    EXPECT_EQ(heatLegendLabels(HeatMeasure::MeanInterval, times), (QStringList{"200ms", "400ms", "600ms"}));
}

TEST(KeyHeatRules, TheTintRunsFromPaleYellowThroughOrangeToRed) {
    // Three fixed colour stops at 0, 0.5 and 1. A fraction beyond 1 clamps to the last stop.
    EXPECT_EQ(heatTint(0.0), QColor(0xFF, 0xF3, 0xB0));
    EXPECT_EQ(heatTint(0.5), QColor(0xFF, 0x9F, 0x1C));
    EXPECT_EQ(heatTint(1.0), QColor(0xE6, 0x39, 0x46));
    EXPECT_EQ(heatTint(7.0), heatTint(1.0));
    // Redder all the way: green falls as the fraction grows.
    for (int i = 1; i <= 20; ++i) EXPECT_LT(heatTint(i / 20.0).green(), heatTint((i - 1) / 20.0).green()) << i;
}

TEST(KeyHeatRules, ArrowKeysMoveAlongARowAndToTheNearestKeyOfTheNextRow) {
    const KeyTable table = mzKeyTableSet();
    struct Case {
        QChar from;
        ArrowDirection direction;
        QChar to;
    };
    // A move past a row's edge stays on the same key, and so does Up from the top row. Down from
    // the bottom letter row lands on the space bar, and Down from the space bar stays there.
    // Otherwise the nearest key of the next row is chosen: j goes to m below and to i above.
    const Case cases[] = {
        {u'f', ArrowDirection::Right, u'g'}, {u'f', ArrowDirection::Left, u'd'},
        {u'a', ArrowDirection::Left, u'a'},  // the row's edge
        {u'1', ArrowDirection::Up, u'1'},    {u'b', ArrowDirection::Down, u' '},
        {u' ', ArrowDirection::Down, u' '},  {u'j', ArrowDirection::Down, u'm'},
        {u'j', ArrowDirection::Up, u'i'},
    };
    for (const Case& c : cases) {
        // The direction is printed as an integer because the enum has no printer for the trace.
        SCOPED_TRACE(QString(c.from).toStdString() + " " + std::to_string(int(c.direction)));
        EXPECT_EQ(heatNeighbour(table, heatKeyOf(c.from), c.direction), heatKeyOf(c.to));
    }
}

TEST(KeyHeatRules, TheKeysNumbersReadAsOneLine) {
    // Worked: 8 / 120 = 6.67 %, shown as 6.7 %, and 25200 / 120 = 210 ms. An empty count gives the
    // "not typed yet" text instead.
    EXPECT_EQ(heatKeyText(heatKeyOf(u'f'), KeyCount{120, 8, 25200, 120}),
              QStringLiteral("F キー：出題 120 回　ミス 8 回 (6.7%)　平均 210 ms"));
    EXPECT_EQ(heatKeyText(KeyTable::kSpaceBar, KeyCount{}), QStringLiteral("SPACE キー：まだ打っていません"));
    // A key only ever typed by mistake has an interval but no miss rate.
    EXPECT_EQ(heatKeyText(heatKeyOf(u'q'), KeyCount{0, 0, 500, 2}), QStringLiteral("Q キー：出題 0 回　平均 250 ms"));
}

TEST(KeyHeatRules, OnlyTypedKeysAreTintedOnThePicture) {
    const KeyTable table = mzKeyTableSet();
    // The keyboard is plain white, so any colour at a key's centre can only come from the tint.
    QImage keyboard(kKeyboardPictureSize, QImage::Format_RGB32);
    keyboard.fill(Qt::white);
    const auto counts = countsWith({{u'j', {10, 3, 0, 0}}});
    const QImage picture = heatMapPicture(keyboard, table, counts, HeatMeasure::MissRate, -1);
    const QPoint j = table.keys[size_t(heatKeyOf(u'j'))].rect.center();
    const QPoint f = table.keys[size_t(heatKeyOf(u'f'))].rect.center();
    EXPECT_EQ(picture.pixelColor(f), QColor(Qt::white));
    const QColor tinted = picture.pixelColor(j);
    // j misses 3 of 10, which is 30 %. That is past the 20 % top, so its fraction is 1.0 and the
    // centre takes the red end stop. f has no counts and stays white.
    EXPECT_GT(tinted.red(), tinted.green() + 60);  // 30 %: as red as the scale goes
}

}  // namespace
