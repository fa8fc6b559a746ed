/*
 * Tests the result graphs. mzGetScale picks the x range, tick count and dot size from a run count,
 * and the tick and dot functions turn a scale and values into pixels and labels. readGraphRuns
 * sorts recordset rows into per-mode run lists, and GraphPictures draws one image per mode and
 * measure onto a background. The image tests read single pixels, so each expected colour follows
 * from the same arithmetic the helpers are checked against.
 */
#include "core/AppError.h"
#include "core/Database.h"
#include "results/GraphRules.h"
#include "support/TestProgram.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace quenor;

namespace {

TEST(GraphScale, TheAxisAndDotSizeSwitchExactlyAtTheBoundaries) {
    struct Case {
        qint16 n, iMax, iStart, iDiv, iDot;
    };
    // Ranges switch after 10, 30, 50 and 100 runs, and dots shrink from 12 to 10 to 5. From 300
    // runs the window slides: 300 to 349 show 50 to 350, and 350 shows 100 to 400.
    const Case cases[] = {
        {0, 10, 0, 10, 12},     {10, 10, 0, 10, 12},  {11, 30, 0, 6, 12},    {30, 30, 0, 6, 12},
        {31, 50, 0, 10, 12},    {50, 50, 0, 10, 12},  {51, 100, 0, 10, 10},  {100, 100, 0, 10, 10},
        {101, 300, 0, 12, 5},   {299, 300, 0, 12, 5}, {300, 350, 50, 12, 5}, {349, 350, 50, 12, 5},
        {350, 400, 100, 12, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const typGraphScale s = mzGetScale(c.n);
        EXPECT_EQ(s.iMax, c.iMax);
        EXPECT_EQ(s.iStart, c.iStart);
        EXPECT_EQ(s.iDiv, c.iDiv);
        EXPECT_EQ(s.iDot, c.iDot);
    }
}

TEST(GraphAxes, TicksAndLabelsFollowTheScale) {
    const typGraphScale ten = mzGetScale(0);
    QStringList labels;
    QList<int> xs;
    for (int k = 0; k <= ten.iDiv; ++k) {
        xs << xTickX(k, ten.iDiv);
        labels << xTickLabel(k, ten);
    }
    // Ticks sit at 50 + k × 400 / iDiv: ten divisions give 40-pixel steps from 50 to 450.
    EXPECT_EQ(xs, (QList<int>{50, 90, 130, 170, 210, 250, 290, 330, 370, 410, 450}));
    EXPECT_EQ(labels.join(u' '), QStringLiteral("0 1 2 3 4 5 6 7 8 9 10"));

    const typGraphScale thirty = mzGetScale(11);
    labels.clear();
    for (int k = 0; k <= thirty.iDiv; ++k) labels << xTickLabel(k, thirty);
    EXPECT_EQ(labels.join(u' '), QStringLiteral("0 5 10 15 20 25 30"));
    EXPECT_EQ(xTickX(1, 6), 117);  // 66.67 + 50 rounds to 117

    const typGraphScale wide = mzGetScale(101);
    // Labels step by (iMax - iStart) / iDiv from iStart: 300 over 12 gives 25, and 100 to 400 over
    // 12 ends at 400.
    EXPECT_EQ(xTickLabel(1, wide), QStringLiteral("25"));
    const typGraphScale sliding = mzGetScale(350);
    EXPECT_EQ(xTickLabel(0, sliding), QStringLiteral("100"));
    EXPECT_EQ(xTickLabel(12, sliding), QStringLiteral("400"));

    // Horizontal ticks rise 33 pixels each from the axis at 350: tick 1 is at 317, tick 10 at 20.
    EXPECT_EQ(yTickY(0), 350);
    EXPECT_EQ(yTickY(1), 317);
    EXPECT_EQ(yTickY(10), 20);
    // These cases fit a label of tick × full scale / 10 with one decimal, taking the first
    // argument as the measure: 10 of WPM's 100 gives 100.0, and 5 of CPS's 10 gives 5.0.
    EXPECT_EQ(yTickLabel(1, 10), QStringLiteral("100.0"));
    EXPECT_EQ(yTickLabel(3, 5), QStringLiteral("5.0"));
    EXPECT_EQ(yTickLabel(4, 0), QStringLiteral("0.0"));
}

TEST(GraphDots, PositionsFollowTheRangeAndHeightsTheFullScale) {
    // x = 50 + k × 400 / range. Heights are 350 - value / full scale × 330, so WPM 50 on a full
    // scale of 100 lands at 185.
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(graphDotX(qint16(k), 10), 40 * k + 50);
    EXPECT_EQ(graphDotX(0, 300), 50);
    EXPECT_EQ(graphDotY(50.0f, graphFullScale(1)), 185);  // WPM 50
    EXPECT_EQ(graphDotY(5.0f, graphFullScale(3)), 185);   // CPS 5
    EXPECT_EQ(graphDotY(0.0f, graphFullScale(4)), 350);
    EXPECT_EQ(graphDotY(100.0f, graphFullScale(2)), 20);
    // WPM 120 gives 350 - 396 = -46, above the top of the picture.
    EXPECT_EQ(graphDotY(120.0f, graphFullScale(1)), -46);  // not clamped
}

TEST(GraphDots, ColoursFollowTheLevelAndUnknownLevelsAreBlack) {
    const QRgb expected[] = {0xFFFFFF, 0x00FF00, 0xFF8000, 0xFF0000, 0x804000,
                             0x800000, 0x808080, 0x000000, 0x0000FF, 0xFFFF00};
    for (qint16 level = 1; level <= 10; ++level)
        EXPECT_EQ(graphDotColour(level).rgb() & 0xFFFFFF, expected[level - 1]) << level;
    EXPECT_EQ(graphDotColour(11), QColor(Qt::black));
    EXPECT_EQ(graphDotColour(0), QColor(Qt::black));
}

Recordset graphRows(const std::vector<std::vector<QVariant>>& rows) {
    // The column names match what readGraphRuns reads; each row supplies values in that order.
    return Recordset({"WPM", "WCR", "CPS", "CCR", "MODE", "LEV"}, rows);
}

TEST(GraphData, RunsAreCountedPerModeAndUnknownModesAreSkipped) {
    Recordset rs = graphRows({
        {10.0, 90.0, 1.0, 91.0, QStringLiteral("単語"), 1},
        {20.0, 80.0, 2.0, 81.0, QStringLiteral("ﾗﾝﾀﾞﾑ"), 2},
        {30.0, 70.0, 3.0, 71.0, QStringLiteral("LESSON"), 3},
        {40.0, 60.0, 4.0, 61.0, QVariant(), 4},
        {50.0, 50.0, 5.0, 51.0, QStringLiteral("単語"), 5},
        {60.0, 40.0, 6.0, 41.0, QStringLiteral("文章"), 6},
    });
    const GraphRuns runs = readGraphRuns(rs);
    // Each size is one above its run count: one random run, two word runs and one 文章 run. The
    // LESSON row and the null-mode row are skipped.
    ASSERT_EQ(runs.mtRandom.size(), 2u);
    ASSERT_EQ(runs.mtWord.size(), 3u);
    ASSERT_EQ(runs.mtText.size(), 2u);
    EXPECT_EQ(runs.mtWord[0].LEV, 0);  // element 0 is never a run
    EXPECT_EQ(runs.mtWord[2].WPM, 50.0f);
    EXPECT_EQ(runs.mtWord[2].LEV, 5);
    EXPECT_EQ(runs.mtText[1].CCR, 41.0f);

    // A null WPM is not skipped like an unknown mode; it makes readGraphRuns throw.
    Recordset broken = graphRows({{QVariant(), 1.0, 1.0, 1.0, QStringLiteral("単語"), 1}});
    EXPECT_THROW(readGraphRuns(broken), AppError);
}

QRgb rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

TEST(GraphPicturesImage, DotsAndTicksLandOnTheirPixels) {
    GraphRuns runs;
    // Words: three runs, levels 1, 11 and 9; the third at WPM 50.
    runs.mtWord.push_back({1, 80.0f, 100.0f, 8.0f, 90.0f});
    runs.mtWord.push_back({11, 20.0f, 50.0f, 2.0f, 40.0f});
    runs.mtWord.push_back({9, 50.0f, 75.0f, 5.0f, 60.0f});
    // Random: eleven runs (axis 0..30), all level 4 at WPM 30.
    for (int i = 0; i < 11; ++i) runs.mtRandom.push_back({4, 30.0f, 30.0f, 3.0f, 30.0f});
    const GraphPictures pictures(QImage(), runs);

    const QImage& wpm = pictures.picture(2, 1);
    ASSERT_EQ(wpm.size(), QSize(GraphWidth, GraphHeight));
    // Run 1 at WPM 80 rises 264 pixels from the axis, at x 90 on the 0 to 10 axis; level 11 is
    // black and level 9 blue.
    EXPECT_EQ(rgb(wpm, 90, 350 - 264), 0xFFFFFFu);  // run 1, WPM 80, white
    EXPECT_EQ(rgb(wpm, 130, 350 - 66), 0x000000u);  // run 2, WPM 20, black
    EXPECT_EQ(rgb(wpm, 170, 185), 0x0000FFu);       // run 3, WPM 50, blue
    EXPECT_EQ(rgb(wpm, 170 + 5, 185), 0x0000FFu);   // 12 pixels wide
    EXPECT_NE(rgb(wpm, 170 + 8, 185), 0x0000FFu);
    const QImage& cps = pictures.picture(2, 3);
    EXPECT_EQ(rgb(cps, 170, 185), 0x0000FFu);  // CPS 5 at the same height

    // Axes and ticks: the x axis, the y axis, a tick at x = 90 and at y = 317.
    for (int x : {50, 90, 250, 450}) EXPECT_EQ(rgb(wpm, x, 350), 0x000000u) << x;
    EXPECT_EQ(rgb(wpm, 50, 20), 0x000000u);
    // Ticks are short: the x tick at 90 still shows 4 pixels above the axis but not 10.
    EXPECT_EQ(rgb(wpm, 90, 346), 0x000000u);
    EXPECT_EQ(rgb(wpm, 54, 317), 0x000000u);
    EXPECT_NE(rgb(wpm, 90, 340), 0x000000u);

    // Eleven random runs: axis 0..30, tick at 117, run 1 at x 63, red.
    const QImage& random = pictures.picture(1, 1);
    EXPECT_EQ(rgb(random, 117, 347), 0x000000u);
    EXPECT_NE(rgb(random, 90, 347), 0x000000u);
    // graphDotX(1, 30) is 50 + 400 / 30, about 63; WPM 30 rises 99 pixels, and level 4 is red.
    EXPECT_EQ(rgb(random, graphDotX(1, 30), 350 - 99), 0xFF0000u);
    // The words' dots are not on the random graph, nor on the text graph.
    EXPECT_NE(rgb(random, 170, 185), 0x0000FFu);
    // The text mode has no runs, so its picture there equals the bare axes.
    EXPECT_EQ(rgb(pictures.picture(3, 1), 170, 185), rgb(pictures.axes(), 170, 185));
}

// WCAG contrast ratio of two colours (1 = the same, 21 = black on white).
double contrast(QRgb a, QRgb b) {
    auto luminance = [](QRgb c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    // Divides the lighter luminance plus 0.05 by the darker plus 0.05, so identical colours give
    // exactly 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(GraphPicturesImage, EveryLevelsDotStandsOutFromThePanel) {
    // One word run per level, on the plain panel and on the program's panel
    // picture; each dot must have pixels that read clearly against the panel.
    GraphRuns runs;
    for (qint16 level = 1; level <= 10; ++level)
        runs.mtWord.push_back({level, 8.0f * level, 8.0f * level, 0.8f * level, 8.0f * level});
    const QImage panel(QDir(test::builtProgramFolder()).filePath(QStringLiteral("pic/ui/graph_panel.png")));
    ASSERT_FALSE(panel.isNull());
    for (const QImage& background : {QImage(), panel}) {
        const GraphPictures pictures(background, runs);
        const typGraphScale& s = pictures.scale(2);
        const QImage& wpm = pictures.picture(2, 1);
        for (qint16 level = 1; level <= 10; ++level) {
            SCOPED_TRACE(level);
            // Ten runs put the scale at 0 to 10, so level n is run n, and its WPM of 8 × n fixes
            // the height.
            const int x = graphDotX(level, qint16(s.iMax - s.iStart));
            const int y = graphDotY(8.0f * level, graphFullScale(1));
            // Starting at 1 means a dot whose pixels all match the axes picture fails; one pixel
            // with a ratio of 3 or more inside the dot's square passes.
            double best = 1.0;
            for (int dy = -s.iDot / 2; dy <= s.iDot / 2; ++dy)
                for (int dx = -s.iDot / 2; dx <= s.iDot / 2; ++dx)
                    best = std::max(best, contrast(wpm.pixel(x + dx, y + dy), pictures.axes().pixel(x + dx, y + dy)));
            EXPECT_GE(best, 3.0);
        }
    }
}

TEST(GraphPicturesImage, FromThreeHundredRunsTheOldestAreNotDrawn) {
    GraphRuns runs;
    for (int i = 1; i <= 300; ++i) runs.mtText.push_back({qint16(i <= 49 ? 4 : 9), 50.0f, 50.0f, 5.0f, 50.0f});
    const GraphPictures pictures(QImage(), runs);
    // 300 runs open the window at 50, so runs 1 to 49, the only level-4 and so red ones, fall
    // before it.
    EXPECT_EQ(pictures.scale(3).iStart, 50);
    const QImage& wpm = pictures.picture(3, 1);
    // Run 50 sits on the origin, run 300 at 250 of 300; no red dot anywhere.
    EXPECT_EQ(rgb(wpm, 51, 185), 0x0000FFu);
    // Run 300 sits at 50 + 250 × 400 / 300 ≈ 383; with the 5-pixel dot, x 387 is outside it.
    EXPECT_EQ(rgb(wpm, 383, 185), 0x0000FFu);
    EXPECT_NE(rgb(wpm, 387, 185), 0x0000FFu);
    bool red = false;
    for (int x = 0; x < GraphWidth; ++x) red = red || rgb(wpm, x, 185) == 0xFF0000u;
    EXPECT_FALSE(red);
}

}  // namespace
