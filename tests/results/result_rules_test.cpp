/*
 * Tests the pure rules behind the result screen. They cover the SQL text for a user's newest, next
 * and previous run; the fixed text forms of times, one-decimal numbers, dates and counts; filling
 * the labels from one recordset row; the graph mode chosen from the stored kind; and the praise
 * line.
 */
#include "core/AppError.h"
#include "core/Database.h"
#include "results/ResultRules.h"

#include <gtest/gtest.h>

#include <map>

using namespace quenor;

namespace {

// This is the shared head of every run statement: T20 joined to T30 for user 7. Each statement
// appends one condition on 回数. The text is compared exactly, so spaces and line breaks matter.
const QString Head = QStringLiteral(
    "SELECT T20.*\n      ,T30.*\nFROM T20_名前 AS T20\n    ,T30_成績 AS T30\nWHERE T20.[User-ID]=T30.[UserID]\nAND "
    "T30.UserID = 7\n");

TEST(ResultStatements, TheNewestRunIsTheUsersHighestRunNumber) {
    // The newest run is the one whose 回数 equals the user's MAX(回数).
    EXPECT_EQ(msLastResultSQL(7), Head + QStringLiteral("AND T30.回数 = (\n    SELECT MAX(T301.回数)\n"
                                                        "    FROM T30_成績 AS T301\n    WHERE T301.UserID=7\n);\n"));
}

TEST(ResultStatements, NextTakesTheSmallestAboveAndPreviousTheHighestBelow) {
    // Next is the smallest 回数 above the given one and previous the largest below. With no such run
    // the subquery has no value.
    EXPECT_EQ(msNextResultSQL(7, 12),
              Head + QStringLiteral("AND T30.回数 = (\n    SELECT MIN(T301.回数)\n    FROM T30_成績 AS T301\n"
                                    "    WHERE T301.UserID=7\n    AND T301.回数 > 12\n);\n"));
    EXPECT_EQ(msPrevResultSQL(7, 12),
              Head + QStringLiteral("AND T30.回数 = (\n    SELECT MAX(T301.回数)\n    FROM T30_成績 AS T301\n"
                                    "    WHERE T301.UserID=7\n    AND T301.回数 < 12\n);\n"));
}

TEST(ResultLabelTexts, NumbersDatesAndTimesTakeTheirFixedForms) {
    // Worked: 3725 s = 1 h 2 min 5 s. 90000 s = 25 h, and the hours wrap past 24, giving 01.
    EXPECT_EQ(gsTotalTime(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(gsTotalTime(90000), QStringLiteral("01:00:00"));  // 25 hours wrap to 1
    EXPECT_EQ(gsTotalTime(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(gsTotalTime(86399), QStringLiteral("23:59:59"));
    EXPECT_EQ(gsOneDecimal(100), QStringLiteral("100.0"));
    EXPECT_EQ(gsOneDecimal(0), QStringLiteral("0.0"));
    // 95.45f is a float just under 95.45, so it rounds down. 0.25 is exact and its half rounds
    // away from zero.
    EXPECT_EQ(gsOneDecimal(95.45f), QStringLiteral("95.4"));  // the single is 95.4499969...
    EXPECT_EQ(gsOneDecimal(0.25), QStringLiteral("0.3"));     // an exact half goes away from zero
    EXPECT_EQ(gsOneDecimal(3.3333333), QStringLiteral("3.3"));
    // Month and day have no leading zero.
    EXPECT_EQ(gsResultDate(QDate(2026, 1, 5)), QStringLiteral("2026/1/5"));
    EXPECT_EQ(gsResultDate(QDate(2026, 12, 12)), QStringLiteral("2026/12/12"));
    // The typed count is added in parentheses only for a clear value of exactly "Time Out"; other
    // letter case gives the plain count.
    EXPECT_EQ(gsCountWithTyped(120, 87, QStringLiteral("Time Out")), QStringLiteral("120(87)"));
    EXPECT_EQ(gsCountWithTyped(120, 87, QStringLiteral("clear")), QStringLiteral("120"));
    EXPECT_EQ(gsCountWithTyped(120, 87, QStringLiteral("TIME OUT")), QStringLiteral("120"));
}

// std::map orders by key, so the column order is alphabetical rather than the label order.
// fillResultLabels must therefore find each column by name, not by position.
Recordset oneRow(const std::map<QString, QVariant>& values) {
    QStringList names;
    std::vector<QVariant> row;
    for (const auto& [name, value] : values) {
        names << name;
        row.push_back(value);
    }
    return Recordset(names, {row});
}

std::map<QString, QVariant> timedOutRow() {
    return {{QStringLiteral("名前"), QStringLiteral("たろう")},
            {QStringLiteral("日付"), QDate(2026, 3, 4)},
            {QStringLiteral("Level"), 4},
            {QStringLiteral("回数"), 17},
            {QStringLiteral("総文字数"), 120},
            {QStringLiteral("入力文字数"), 87},
            {QStringLiteral("総単語数"), 20},
            {QStringLiteral("入力単語数"), 14},
            {QStringLiteral("文字ミス数"), 6},
            {QStringLiteral("単語ミス数"), 4},
            {QStringLiteral("文字正解率"), 93.0999984741211},
            {QStringLiteral("単語正解率"), 100.0},
            {QStringLiteral("文字／秒"), 2.5},
            {QStringLiteral("単語／分"), 31.25},
            {QStringLiteral("速いKey"), QStringLiteral("SPACE")},
            {QStringLiteral("遅いKey"), QStringLiteral("q")},
            {QStringLiteral("種別"), QStringLiteral("ﾗﾝﾀﾞﾑ")},
            {QStringLiteral("余分Key"), 9},
            {QStringLiteral("総時間"), 3725},
            {QStringLiteral("Clear"), QStringLiteral("Time Out")}};
}

TEST(ResultLabelFill, EveryLabelGetsItsTextFromTheRowInOrder) {
    const Recordset rs = oneRow(timedOutRow());
    QString clear;
    std::vector<std::pair<ResultLabel, QString>> filled;
    fillResultLabels(
        rs, [&](const QString& c) { clear = c; }, [&](ResultLabel l, const QString& t) { filled.emplace_back(l, t); });
    EXPECT_EQ(clear, QStringLiteral("Time Out"));
    // Worked: 93.0999984741211 becomes 93.1, and 31.25 rounds half away to 31.3. The counts gain
    // (87) and (14) because the run timed out, and 3725 s reads 01:02:05.
    const QStringList expected = {"たろう", "2026/3/4", "4",    "17",    "120(87)", "20(14)", "6", "4",       "93.1",
                                  "100.0",  "2.5",      "31.3", "SPACE", "q",       "ﾗﾝﾀﾞﾑ",  "9", "01:02:05"};
    ASSERT_EQ(filled.size(), size_t(ResultLabelCount));
    for (int i = 0; i < ResultLabelCount; ++i) {
        // One call per label, in the label enum's order.
        EXPECT_EQ(int(filled[size_t(i)].first), i);
        EXPECT_EQ(filled[size_t(i)].second, expected[i]) << resultLabelName(ResultLabel(i)).toStdString();
    }
}

TEST(ResultLabelFill, ANullValueStopsWhereItIsAndKeepsTheLabelsBefore) {
    auto values = timedOutRow();
    // A Null 文字ミス数 must throw AppError 94 when that label is reached. The six labels before it
    // have already been filled and stay filled.
    values[QStringLiteral("文字ミス数")] = QVariant();
    const Recordset rs = oneRow(values);
    int filled = 0;
    try {
        fillResultLabels(
            rs, [](const QString&) {}, [&](ResultLabel, const QString&) { ++filled; });
        FAIL() << "a Null count must not become text";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 94);
    }
    EXPECT_EQ(filled, 6);  // name, date, level, number and the two counts
}

TEST(GraphModeChoice, RandomAndWordsHaveTheirModesAndAnythingElseIsSentences) {
    // Only the stored half-width form ﾗﾝﾀﾞﾑ gives 1 and 単語 gives 2; anything else, the empty
    // string included, gives 3.
    EXPECT_EQ(graphModeFor(QStringLiteral("ﾗﾝﾀﾞﾑ")), 1);
    EXPECT_EQ(graphModeFor(QStringLiteral("単語")), 2);
    EXPECT_EQ(graphModeFor(QStringLiteral("文章")), 3);
    EXPECT_EQ(graphModeFor(QString()), 3);
    EXPECT_EQ(graphModeFor(QStringLiteral("ランダム")), 3);  // full-width katakana is not the stored name
}

TEST(PraiseLine, AClearedRunAbove95AfterRoundingToEvenIsPraisedWithItsIntegerPart) {
    struct Case {
        const char* clear;
        const char* accuracy;
        const char* line;  // nullptr: no praise
    };
    // The accuracy is rounded to even and must end above 95, but the line shows the integer part.
    // 95.5 rounds to 96 and is shown as 95; 95.4 and 95.0 round to 95 and are not praised; 96.5
    // rounds to 96. Clear matches in any case; Time Out is never praised.
    const Case cases[] = {
        {"clear", "100.0", "単語正解率 100%  大変良く出来ました。"},
        {"clear", "95.5", "単語正解率 95%  大変良く出来ました。"},
        {"clear", "95.4", nullptr},
        {"clear", "95.0", nullptr},
        {"clear", "96.5", "単語正解率 96%  大変良く出来ました。"},
        {"CLEAR", "99.9", "単語正解率 99%  大変良く出来ました。"},
        {"Time Out", "100.0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clear) + " " + c.accuracy);
        const auto line = praiseLine(QString::fromUtf8(c.clear), QString::fromUtf8(c.accuracy));
        if (c.line) {
            ASSERT_TRUE(line.has_value());
            EXPECT_EQ(*line, QString::fromUtf8(c.line));
        } else {
            EXPECT_FALSE(line.has_value());
        }
    }
    // An empty accuracy string throws instead of reading as zero.
    EXPECT_THROW(praiseLine(QStringLiteral("clear"), QString()), AppError);
}

}  // namespace
