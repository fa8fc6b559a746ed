// A whole typing run on a real program folder and database: the keys are
// typed into the typing screen, the run ends, its row is stored and the
// next screen comes up.
#include "app/Main.h"
#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/Lookup.h"
#include "core/ui/PictureBox.h"
#include "core/ui/ScreenRegistry.h"
#include "results/FrmResult.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"
#include "typing/FrmType.h"
#include "typing/TypPictures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// Each test starts with frmType loaded, initialised and active for user 4, level 1, genre 0, with
// all sound flags on. The seeded rows hold runs 1 and 2 for user 4, so the run under test is
// stored as number 3, which is the row stored() reads.
class TypingEndToEnd : public ::testing::Test {
protected:
    // Level 1 of the random genre draws from "fj" and allows 500 ms per
    // character; user 4 has two runs stored already.
    test::TempProgramFolder folder{
        {QStringLiteral("INSERT INTO T10_RANDAM (ID, 問題) VALUES (1, 'fj')"),
         QStringLiteral("INSERT INTO T40_タイムアウト (Mondai, Level, 時間) VALUES (0, 1, 500)"),
         QStringLiteral("INSERT INTO T30_成績 (回数, UserID, 日付, Clear) VALUES (1, 4, '2026-01-01', 'clear'), "
                        "(2, 4, '2026-01-02', 'Time Out')")},
        true};
    test::FakePlatform fake{folder.path()};
    ScreenRegistry& screens = ScreenRegistry::instance();
    // Set in SetUp from the shared registry, and used by every test.
    FrmType* type = nullptr;

    void SetUp() override {
        test::ensureTypPictures(folder);
        screens.reset();
        defineScreens();
        giUserID = 4;
        giLevel = 1;
        giMondai = 0;
        // The chained assignment sets all three flags to true.
        gbSoundDevice = gbSeOn = gbBgmOn = true;
        type = screens.form<FrmType>(QStringLiteral("frmType"));
        ASSERT_TRUE(type->Loaded());
        // FormIni must succeed, because it prepares the run that run() reports.
        ASSERT_TRUE(type->FormIni());
        QApplication::setActiveWindow(type);
        ASSERT_TRUE(QTest::qWaitForWindowActive(type));
    }
    void TearDown() override {
        screens.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Reads one column of run 3 for user 4 through gbDLookUp. Column names that need brackets,
    // such as [Level], are passed with their brackets.
    QVariant stored(const QString& column) {
        QVariant v;
        gbDLookUp(QStringLiteral("SELECT %1 FROM T30_成績 WHERE UserID=4 AND 回数=3").arg(column), &v);
        return v;
    }
};

TEST_F(TypingEndToEnd, TypingTheWholeTextClearsTheRunAndStoresItsRow) {
    const QString text = type->run().msMondai;
    ASSERT_FALSE(text.isEmpty());
    ASSERT_TRUE(type->run().mbReady);
    // Words are counted by splitting on single spaces and dropping empty pieces, so "fj fj  fj"
    // counts 3.
    const qint16 words = qint16(text.split(u' ', Qt::SkipEmptyParts).size());

    // A wrong key and a surplus key on the first character, then 90 seconds
    // for the whole text.
    QTest::keyClicks(type->picKael(), QStringLiteral("x\""));
    // The fake clock jumps 90 s between the bad keys and the text. That gives a total time of 90,
    // and it makes the first text character the slowest key.
    fake.wallClock.time = fake.wallClock.time.addSecs(90);
    QTest::keyClicks(type->picKael(), text);

    // Right after the last key, the typing screen hands over to frmResult with flgForm "Menu", and
    // no message box is shown.
    EXPECT_FALSE(type->isVisible());
    auto* result = static_cast<FrmResult*>(screens.find(QStringLiteral("frmResult")));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isVisible());
    EXPECT_EQ(result->flgForm(), QStringLiteral("Menu"));
    EXPECT_TRUE(fake.messages.shown.isEmpty());

    // The run takes 90 s, so words / 1.5 gives words per minute. The trip through float matches
    // single-precision storage: 12 words gives 8.0.
    const double wordsPerMinute = double(float(words / 1.5));
    EXPECT_EQ(stored(QStringLiteral("総文字数")).toInt(), text.size());
    EXPECT_EQ(stored(QStringLiteral("入力文字数")).toInt(), text.size());
    EXPECT_EQ(stored(QStringLiteral("総単語数")).toInt(), words);
    EXPECT_EQ(stored(QStringLiteral("入力単語数")).toInt(), words);
    // The wrong "x" is counted as one character miss and one word miss. The surplus quote is
    // counted as one extra key.
    EXPECT_EQ(stored(QStringLiteral("文字ミス数")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("余分Key")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("単語ミス数")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("総時間")).toInt(), 90);
    EXPECT_EQ(stored(QStringLiteral("Clear")).toString(), QStringLiteral("clear"));
    EXPECT_EQ(stored(QStringLiteral("種別")).toString(), QStringLiteral("ﾗﾝﾀﾞﾑ"));
    EXPECT_EQ(stored(QStringLiteral("[Level]")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("日付")).toString(), QStringLiteral("2026-12-12"));
    // Character accuracy is (n−1)/(n+1)·100. With n = 10 this is 9/11·100 ≈ 81.82.
    EXPECT_NEAR(stored(QStringLiteral("文字正解率")).toDouble(),
                double(float((text.size() - 1.0) / (text.size() + 1.0) * 100)), 1e-4);
    EXPECT_NEAR(stored(QStringLiteral("単語正解率")).toDouble(), double(float((words - 1.0) / words * 100)), 1e-4);
    EXPECT_NEAR(stored(QStringLiteral("[単語／分]")).toDouble(), wordsPerMinute, 1e-4);
    // Score is (words per minute + 30)·10·word accuracy·0.01, truncated. With 3 words: wpm 2.0 and
    // accuracy 66.67 give 32·10·0.6667, about 213.33, which truncates to 213.
    EXPECT_EQ(stored(QStringLiteral("Score")).toInt(),
              int((float(wordsPerMinute) + 30.0) * 10.0 * double(float((words - 1.0) / words * 100)) * 0.01));
    // The slowest key is the one typed after the 90 seconds' wait.
    EXPECT_EQ(stored(QStringLiteral("遅いKey")).toString(), QString(text.at(0)));
    // A cleared run records exactly one pause, of 2500 ms, on the fake sleep.
    EXPECT_EQ(fake.sleep.pauses, (QList<qint32>{2500}));
}

TEST_F(TypingEndToEnd, ARunPastItsLimitTimesOutOnTheTimerAndStoresTimeOut) {
    // The limit in whole seconds is length·500 ms / 1000, truncated by integer division: 11
    // characters give 5.
    const qint16 limit = qint16(type->run().miMondaiLen * 500 / 1000);
    EXPECT_EQ(type->run().miLimit, limit);
    EXPECT_TRUE(type->tmrInterval()->isActive());
    QTest::keyClicks(type->picKael(), type->run().msMondai.left(3));
    // The clock is faked, so only these jumps count as elapsed time. Real waits only let the
    // interval timer tick.
    fake.wallClock.time = fake.wallClock.time.addSecs(limit);
    QTest::qWait(250);  // ticks at the limit: still running
    EXPECT_TRUE(type->run().mbRunning);
    // One second past the limit, a tick within 2 s must end the run. Total time is then stored as
    // limit + 1, and only the 3 typed characters count as input.
    fake.wallClock.time = fake.wallClock.time.addSecs(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !type->run().mbRunning; }, 2000));

    EXPECT_EQ(stored(QStringLiteral("Clear")).toString(), QStringLiteral("Time Out"));
    EXPECT_EQ(stored(QStringLiteral("総時間")).toInt(), limit + 1);
    EXPECT_EQ(stored(QStringLiteral("入力文字数")).toInt(), 3);
    // A timeout records the 2500 ms pause followed by four pauses of 1000 ms, unlike the single
    // pause of a clear.
    EXPECT_EQ(fake.sleep.pauses, (QList<qint32>{2500, 1000, 1000, 1000, 1000}));
    EXPECT_FALSE(type->isVisible());
    EXPECT_FALSE(type->tmrInterval()->isActive());
    auto* result = static_cast<FrmResult*>(screens.find(QStringLiteral("frmResult")));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isVisible());
}

TEST_F(TypingEndToEnd, AnEscapeTypedDuringTheEndPauseIsIgnoredAndEachRunShowsItsOwnResult) {
    // The result screen shows runs of registered users.
    Connection::open().execute(QStringLiteral("INSERT INTO T20_名前 ([User-ID], 名前) VALUES (4, 'はな')"));
    // Esc pressed while the end-of-run pause blocks arrives only after the
    // hand-over, at the hidden typing screen.
    fake.sleep.onSleep = [this](qint32 ms) {
        // Only the 2500 ms end pause posts the Esc. It waits in the queue until processEvents
        // below delivers it, after the hand-over.
        if (ms == 2500)
            QCoreApplication::postEvent(type->picKael(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier,
                                                                       QStringLiteral("\x1b")));
    };
    QTest::keyClicks(type->picKael(), type->run().msMondai);
    // Delivers the queued Esc. The checks below show that it neither brings up the menu nor hides
    // the result.
    QCoreApplication::processEvents();

    auto* result = static_cast<FrmResult*>(screens.find(QStringLiteral("frmResult")));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isVisible());
    EXPECT_FALSE(type->isVisible());
    const Screen* menu = screens.find(QStringLiteral("frmMenu"));
    EXPECT_TRUE(menu == nullptr || !menu->isVisible());
    // lblNum shows run 3, the first row after the two seeded runs.
    EXPECT_EQ(result->valueLabel(ResultLabel::lblNum)->text(), QStringLiteral("3"));

    // The next run (entered while that result screen is still loaded) shows
    // itself, not the run before.
    ASSERT_TRUE(type->FormIni());
    // The same typing screen, initialised again, runs a second time. The result screen is looked
    // up again and must now show run 4.
    QTest::keyClicks(type->picKael(), type->run().msMondai);
    QCoreApplication::processEvents();
    result = static_cast<FrmResult*>(screens.find(QStringLiteral("frmResult")));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isVisible());
    EXPECT_EQ(result->valueLabel(ResultLabel::lblNum)->text(), QStringLiteral("4"));
    // Each clear pauses 2500 ms exactly once, and the hook posts an Esc both times.
    EXPECT_EQ(fake.sleep.pauses, (QList<qint32>{2500, 2500}));
}

}  // namespace
