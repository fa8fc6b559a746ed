/*
 * Tests the result screen end to end on a temporary program folder and its database. Covered are
 * the run it opens on, stepping through a user's history, keyboard focus and buttons, returning to
 * the screen it was opened from, error states, music, the graph and send screens, most-missed
 * keys, CSV export, timed-out runs and a user without runs. ResultScreenTest builds the folder
 * from SQL statements, defines every screen, counts program ends, and opens frmResult as its
 * openers do. Derived fixtures pass their own statements to the constructor, and clicks are
 * counted from the fake audio's plays of the click sound.
 */
#include "ResultFixture.h"
#include "app/Main.h"
#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/ui/PictureButton.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/UpDownControl.h"
#include "results/FrmGraph.h"
#include "results/FrmResult.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// Each number n becomes a run of user 1 with 回数 n, level n and word accuracy 90 + n, so run 5
// shows level 5 and 95.0. Gaps between the numbers let the tests check that stepping skips them.
QStringList runsOf(std::initializer_list<int> numbers) {
    QStringList sql{test::insertUserSql(1, QStringLiteral("たろう")), test::insertUserSql(2, QStringLiteral("はなこ"))};
    for (int n : numbers) {
        test::StoredRun run;
        run.kaisu = n;
        run.level = n;
        run.correctWord = 90 + n;
        sql << test::insertRunSql(run);
    }
    // Another user's runs never show.
    test::StoredRun other;
    other.userId = 2;
    other.kaisu = 3;
    sql << test::insertRunSql(other);
    return sql;
}

class ResultScreenTest : public ::testing::Test {
protected:
    explicit ResultScreenTest(const QStringList& statements = runsOf({1, 2, 5}))
        : folder(statements, true) {}  // the menu loads its frame pictures

    void SetUp() override {
        screens.reset();
        defineScreens();
        // Counting program ends lets a test check that Back never ends the program.
        screens.setProgramEndHandler([this] { ++ends; });
        giUserID = 1;
        gbSoundDevice = true;
        gbSeOn = true;
        gbBgmOn = true;
    }
    void TearDown() override {
        screens.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What the openers do: load, show, set the return flag, refresh.
    FrmResult* open(const QString& flag = QStringLiteral("Menu")) {
        auto* result = screens.form<FrmResult>(QStringLiteral("frmResult"));
        result->show();
        result->setFlgForm(flag);
        result->repaint();
        return result;
    }
    static QString text(FrmResult* r, ResultLabel l) { return r->valueLabel(l)->text(); }
    // Clicks are counted from the recorded audio calls, so they depend on gbSoundDevice and gbSeOn
    // being set in SetUp.
    int clicks() const { return int(fake.audio.callsNamed().count(QStringLiteral("play SE4Click.wav"))); }

    test::TempProgramFolder folder;
    test::FakePlatform fake{folder.path()};
    ScreenRegistry& screens = ScreenRegistry::instance();
    int ends = 0;
};

TEST_F(ResultScreenTest, OpensOnTheNewestRunOfTheUserWithEveryLabelFilled) {
    FrmResult* r = open();
    // With runs 1, 2 and 5, the screen opens on 5, the user's highest run number.
    EXPECT_EQ(text(r, ResultLabel::lblNum), QStringLiteral("5"));
    EXPECT_EQ(text(r, ResultLabel::lblName), QStringLiteral("たろう"));
    EXPECT_EQ(r->userName(), QStringLiteral("たろう"));
    EXPECT_EQ(text(r, ResultLabel::lblDay), QStringLiteral("2026/12/12"));
    EXPECT_EQ(text(r, ResultLabel::lblLevel), QStringLiteral("5"));
    EXPECT_EQ(text(r, ResultLabel::lblSumChar), QStringLiteral("120"));
    EXPECT_EQ(text(r, ResultLabel::lblCorrectWord), QStringLiteral("95.0"));
    EXPECT_EQ(text(r, ResultLabel::lblCorrectChar), QStringLiteral("97.5"));
    EXPECT_EQ(text(r, ResultLabel::lblWordPerMin), QStringLiteral("41.2"));
    EXPECT_EQ(text(r, ResultLabel::lblSlowKey), QStringLiteral("SPACE"));
    EXPECT_EQ(text(r, ResultLabel::lblMode), QStringLiteral("単語"));
    EXPECT_EQ(text(r, ResultLabel::lblSumTime), QStringLiteral("00:00:35"));
    EXPECT_EQ(r->imgStateOnTop(), 0);
    // Cast to QWidget* so the initializer list has a single element type.
    for (QWidget* w : {static_cast<QWidget*>(r->cmdPrint()), static_cast<QWidget*>(r->cmdGraph()),
                       static_cast<QWidget*>(r->cmdSend()), static_cast<QWidget*>(r->udcResultNum())})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(ResultScreenTest, ArrowKeysStepThroughTheHistorySkippingGapsAndStopAtBothEnds) {
    FrmResult* r = open();
    QStringList seen;
    auto press = [&](Qt::Key key) {
        QTest::keyClick(r, key);
        seen << text(r, ResultLabel::lblNum);
    };
    // The history 1, 2, 5 is walked: Down goes 5 → 2 → 1 and then stays, Up goes 2 → 5 and then
    // stays. Pressing at an end still plays the click, six in all, and no pause is made.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Down);  // the oldest: stays
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Up);  // the newest: stays
    EXPECT_EQ(seen, (QStringList{"2", "1", "1", "2", "5", "5"}));
    EXPECT_EQ(clicks(), 6);  // every press clicks, also at the ends
    EXPECT_EQ(text(r, ResultLabel::lblLevel), QStringLiteral("5"));
    EXPECT_TRUE(fake.sleep.pauses.isEmpty());
}

TEST_F(ResultScreenTest, TheUpDownControlStepsLikeTheArrowKeys) {
    FrmResult* r = open();
    // The down button steps to the older run, as Key_Down does.
    QTest::mouseClick(r->udcResultNum()->downButton(), Qt::LeftButton);
    EXPECT_EQ(text(r, ResultLabel::lblNum), QStringLiteral("2"));
    QTest::mouseClick(r->udcResultNum()->upButton(), Qt::LeftButton);
    EXPECT_EQ(text(r, ResultLabel::lblNum), QStringLiteral("5"));
    EXPECT_EQ(clicks(), 2);
}

TEST_F(ResultScreenTest, EscPressesBackAndOtherKeysDoNothing) {
    FrmResult* r = open(QStringLiteral("Menu"));
    // Left and A neither step nor click.
    QTest::keyClick(r, Qt::Key_Left);
    QTest::keyClick(r, Qt::Key_A);
    EXPECT_EQ(text(r, ResultLabel::lblNum), QStringLiteral("5"));
    EXPECT_EQ(clicks(), 0);
    QTest::keyClick(r, Qt::Key_Escape);
    EXPECT_EQ(screens.find(QStringLiteral("frmResult")), nullptr);
    EXPECT_TRUE(screens.find(QStringLiteral("frmMenu"))->isVisible());
}

TEST_F(ResultScreenTest, TabReachesEveryButtonAndEnterOrSpacePressesIt) {
    FrmResult* r = open(QStringLiteral("Menu"));
    // The window must be active before focus and Tab can be tested. Seven Tab presses are enough
    // to pass all five buttons, whatever the focus order.
    QApplication::setActiveWindow(r);
    ASSERT_TRUE(QTest::qWaitForWindowActive(r));
    QList<QWidget*> reached;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : r, Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    for (QWidget* button :
         std::initializer_list<QWidget*>{r->cmdPrint(), r->cmdGraph(), r->cmdSend(), r->cmdCsv(), r->cmdEnd()})
        EXPECT_TRUE(reached.contains(button)) << button->objectName().toStdString();

    // Space and Enter on CSV open the save dialog, as a click does.
    int dialogs = 0;
    // The file dialog is replaced. An empty CsvChoice reads as cancelled, so nothing is written.
    r->setCsvDialog([&](QWidget*, const QString&) {
        ++dialogs;
        return FrmResult::CsvChoice{};  // cancelled
    });
    r->cmdCsv()->setFocus();
    QTest::keyClick(r->cmdCsv(), Qt::Key_Space);
    QTest::keyClick(r->cmdCsv(), Qt::Key_Return);
    EXPECT_EQ(dialogs, 2);

    // The arrow keys still step through the history with a button focused.
    r->cmdEnd()->setFocus();
    QTest::keyClick(r->cmdEnd(), Qt::Key_Down);
    EXPECT_EQ(text(r, ResultLabel::lblNum), QStringLiteral("2"));
    // Enter on Graph opens the graph; Space on Back leaves for the menu.
    r->cmdGraph()->setFocus();
    QTest::keyClick(r->cmdGraph(), Qt::Key_Return);
    Screen* graph = screens.find(QStringLiteral("frmGraph"));
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isVisible());
    // The graph hides the result screen, so the graph is unloaded and frmResult shown again before
    // Back is tested.
    screens.unload(graph);
    r->show();
    r->cmdEnd()->setFocus();
    QTest::keyClick(r->cmdEnd(), Qt::Key_Space);
    EXPECT_EQ(screens.find(QStringLiteral("frmResult")), nullptr);
    EXPECT_TRUE(screens.find(QStringLiteral("frmMenu"))->isVisible());
}

TEST_F(ResultScreenTest, BackReturnsWhereTheScreenWasOpenedFromAndUnloadsIt) {
    FrmResult* r = open(QStringLiteral("Menu"));
    QTest::mouseClick(r->cmdEnd(), Qt::LeftButton);
    EXPECT_EQ(screens.find(QStringLiteral("frmResult")), nullptr);
    ASSERT_NE(screens.find(QStringLiteral("frmMenu")), nullptr);
    EXPECT_TRUE(screens.find(QStringLiteral("frmMenu"))->isVisible());
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(fake.sleep.pauses.isEmpty());

    screens.find(QStringLiteral("frmMenu"))->hide();
    // The flag decides the return target: Name shows frmName while frmMenu, hidden above, stays
    // hidden.
    r = open(QStringLiteral("Name"));
    QTest::mouseClick(r->cmdEnd(), Qt::LeftButton);
    EXPECT_EQ(screens.find(QStringLiteral("frmResult")), nullptr);
    ASSERT_NE(screens.find(QStringLiteral("frmName")), nullptr);
    EXPECT_TRUE(screens.find(QStringLiteral("frmName"))->isVisible());
    EXPECT_FALSE(screens.find(QStringLiteral("frmMenu"))->isVisible());
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_EQ(ends, 0);
}

TEST_F(ResultScreenTest, AnUnknownReturnTargetIsReportedAndTheScreenStillUnloads) {
    // Graph is not a known return target. An error box names the handler and the flag, and the
    // screen unloads all the same without showing frmName.
    FrmResult* r = open(QStringLiteral("Graph"));
    QTest::mouseClick(r->cmdEnd(), Qt::LeftButton);
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].prompt, QStringLiteral("Error in:cmdEnd_Click\r\nGraph"));
    EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("エラー"));
    EXPECT_EQ(screens.find(QStringLiteral("frmResult")), nullptr);
    EXPECT_EQ(screens.find(QStringLiteral("frmName")), nullptr);
}

TEST_F(ResultScreenTest, TheNextOpeningQueriesTheNewestRunAgain) {
    FrmResult* r = open(QStringLiteral("Menu"));
    // Stepping to run 2 and leaving must not carry over; the reopened screen queries again and
    // finds the newly stored run 6.
    QTest::keyClick(r, Qt::Key_Down);
    QTest::keyClick(r, Qt::Key_Escape);
    test::StoredRun newer;
    newer.kaisu = 6;
    Connection::open().execute(test::insertRunSql(newer));
    r = open(QStringLiteral("Menu"));
    EXPECT_EQ(text(r, ResultLabel::lblNum), QStringLiteral("6"));
}

TEST_F(ResultScreenTest, AReadErrorWhileSteppingLeavesTheNoRunState) {
    // Only run 2 has a Null, so opening on run 5 works and the Down step fails in mbGetResult.
    // That leaves the no-run state: all labels empty, print and stepping off, graph and send still
    // on, and state picture -1.
    Connection::open().execute(QStringLiteral("UPDATE T30_成績 SET 文字ミス数 = null WHERE 回数 = 2 AND UserID = 1"));
    FrmResult* r = open();
    QTest::keyClick(r, Qt::Key_Down);
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("Error in:mbGetResult\r\n")));
    for (int i = 0; i < ResultLabelCount; ++i) EXPECT_TRUE(text(r, ResultLabel(i)).isEmpty()) << i;
    EXPECT_FALSE(r->cmdPrint()->isEnabled());
    EXPECT_FALSE(r->udcResultNum()->isEnabled());
    EXPECT_TRUE(r->cmdGraph()->isEnabled());
    EXPECT_TRUE(r->cmdSend()->isEnabled());
    EXPECT_EQ(r->imgStateOnTop(), -1);
    // With the arrows off, Up shows no new message and adds no click; the one click came from the
    // Down press.
    QTest::keyClick(r, Qt::Key_Up);  // the arrows are off now
    EXPECT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ResultScreenTest, AMissingDatabaseOpensTheNoRunStateAfterItsBox) {
    // The database is released before its file is removed. Opening then fails in mbModDbOpen,
    // after which only Back stays usable.
    releaseDatabase();
    QFile::remove(folder.file(QStringLiteral("typDB.db")));
    FrmResult* r = open(QStringLiteral("Name"));
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("Error in:mbModDbOpen\r\n")));
    EXPECT_FALSE(r->cmdGraph()->isEnabled());
    EXPECT_TRUE(r->cmdEnd()->isEnabled());
}

TEST_F(ResultScreenTest, MusicPlaysWhileActiveAndStopsWhenAnotherWindowIsActive) {
    FrmResult* r = open();
    // The calls from opening are cleared, so the checks see only the activation and deactivation.
    fake.audio.calls.clear();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(r, &activate);
    EXPECT_TRUE(fake.audio.callsNamed().contains(QStringLiteral("play BGM41.mid")));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(r, &deactivate);
    EXPECT_TRUE(fake.audio.callsNamed().contains(QStringLiteral("stop BGM41.mid")));
    EXPECT_TRUE(fake.audio.playing.isEmpty());
}

TEST_F(ResultScreenTest, GraphOpensInTheModeOfTheShownRunAndHidesTheResult) {
    // Run 2 is set to ﾗﾝﾀﾞﾑ, so the graph opens in mode 1. A 500 ms pause is made on opening and a
    // 300 ms pause on returning.
    Connection::open().execute(QStringLiteral("UPDATE T30_成績 SET 種別 = 'ﾗﾝﾀﾞﾑ' WHERE 回数 = 2"));
    FrmResult* r = open();
    QTest::keyClick(r, Qt::Key_Down);
    QTest::mouseClick(r->cmdGraph(), Qt::LeftButton);
    auto* graph = static_cast<FrmGraph*>(screens.find(QStringLiteral("frmGraph")));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GraphMode(), 1);
    EXPECT_EQ(graph->GraphItem(), 1);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(fake.sleep.pauses, (QList<qint32>{500}));

    QTest::mouseClick(graph->cmdEnd(), Qt::LeftButton);
    EXPECT_EQ(screens.find(QStringLiteral("frmGraph")), nullptr);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(text(r, ResultLabel::lblNum), QStringLiteral("2"));
    EXPECT_EQ(fake.sleep.pauses, (QList<qint32>{500, 300}));
}

TEST_F(ResultScreenTest, AGraphScreenThatFailedToLoadIsDiscardedSoALaterPressWorks) {
    // Run 1's Null 単語／分 makes frmGraph fail to load with error 94, even though run 5 is shown. The
    // failed screen is removed from the registry, so after the value is repaired the second press
    // loads a new one.
    Connection::open().execute(QStringLiteral("UPDATE T30_成績 SET [単語／分] = null WHERE 回数 = 1 AND UserID = 1"));
    FrmResult* r = open();
    QTest::mouseClick(r->cmdGraph(), Qt::LeftButton);
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("frmGraph mbLoadForm\r\nErr : 94 ")));
    EXPECT_EQ(screens.find(QStringLiteral("frmGraph")), nullptr);
    EXPECT_TRUE(r->isVisible());

    Connection::open().execute(QStringLiteral("UPDATE T30_成績 SET [単語／分] = 12 WHERE 回数 = 1 AND UserID = 1"));
    QTest::mouseClick(r->cmdGraph(), Qt::LeftButton);
    ASSERT_NE(screens.find(QStringLiteral("frmGraph")), nullptr);
    EXPECT_TRUE(screens.find(QStringLiteral("frmGraph"))->isVisible());
    EXPECT_FALSE(r->isVisible());
}

TEST_F(ResultScreenTest, SendShowsTheSubmissionScreenModallyWithoutAClick) {
    FrmResult* r = open();
    bool wasModal = false;
    // The zero-delay timer fires inside the modal loop that the click starts. It records whether
    // frmSend is visible and modal, then unloads it to end that loop.
    QTimer::singleShot(0, [&] {
        Screen* send = screens.find(QStringLiteral("frmSend"));
        wasModal = send && send->isVisible() && send->isModal();
        screens.unload(send);
    });
    QTest::mouseClick(r->cmdSend(), Qt::LeftButton);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(text(r, ResultLabel::lblNum), QStringLiteral("5"));
}

class MissedKeysTest : public ResultScreenTest {
protected:
    static QString keyRow(int user, int run, int order, const QString& key, int expected, int misses) {
        // The interval total and count are stored as zero; only the expected and miss counts
        // matter here. The key text is put between quotes as it stands.
        return QStringLiteral(
                   "INSERT INTO T31_キー成績 (UserID, 回数, 順番, キー, 出題数, ミス数, 間隔合計, 間隔数) "
                   "VALUES (%1, %2, %3, '%4', %5, %6, 0, 0)")
            .arg(user)
            .arg(run)
            .arg(order)
            .arg(key)
            .arg(expected)
            .arg(misses);
    }
    static QStringList rows() {
        // Run 5 misses f most, then the space and j equally, then a; run 2
        // has rows without a miss; run 1 (from before per-key rows) none.
        // User 2's run 5 must never show.
        return runsOf({1, 2, 5}) +
               QStringList{keyRow(1, 2, 1, QStringLiteral("f"), 9, 0), keyRow(1, 5, 2, QStringLiteral("a"), 9, 1),
                           keyRow(1, 5, 2, QStringLiteral("j"), 9, 2), keyRow(1, 5, 2, QStringLiteral("f"), 9, 4),
                           keyRow(1, 5, 2, QStringLiteral(" "), 9, 2), keyRow(2, 5, 1, QStringLiteral("q"), 9, 9)};
    }
    MissedKeysTest() : ResultScreenTest(rows()) {}
};

TEST_F(MissedKeysTest, TheThreeMostMissedKeysOfTheShownRunFollowTheHistory) {
    FrmResult* r = open();
    // Run 5 lists its three most-missed keys with their miss counts, the space as SPACE and a (1
    // miss) left out. Run 2 has rows but no misses, so it shows なし. Run 1 has no rows and shows an
    // empty text.
    EXPECT_EQ(r->lblMissKeys()->text(), QStringLiteral("f(4)  SPACE(2)  j(2)"));
    QTest::keyClick(r, Qt::Key_Down);
    EXPECT_EQ(r->lblMissKeys()->text(), QStringLiteral("なし"));
    QTest::keyClick(r, Qt::Key_Down);
    EXPECT_EQ(r->lblMissKeys()->text(), QString());
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(ResultScreenTest, CsvSavesTheChosenHistoryWhereTheDialogSaysAndReportsAFailure) {
    FrmResult* r = open();
    ASSERT_TRUE(r->cmdCsv()->isEnabled());
    QTemporaryDir out;
    FrmResult::CsvChoice answer;
    QStringList suggested;
    // Each call records the suggested path and returns whatever answer holds at that moment.
    r->setCsvDialog([&](QWidget*, const QString& path) {
        suggested << path;
        return answer;
    });
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto lines = [&](const QString& path) {  // the text after the byte order mark
        // The first three bytes, the UTF-8 byte order mark, are skipped and the text is split on
        // CRLF.
        return QString::fromUtf8(bytes(path).mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };

    // The second field selects the export: false writes the runs, true the per-key rows.
    answer = {out.filePath(QStringLiteral("runs.csv")), false};
    QTest::mouseClick(r->cmdCsv(), Qt::LeftButton);
    const QStringList runs = lines(answer.path);
    // A header plus user 1's three runs, oldest first. User 2's run is not included.
    ASSERT_EQ(runs.size(), 4);  // headers and the user's three runs
    EXPECT_TRUE(bytes(answer.path).startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(runs[0].startsWith(QStringLiteral("名前,回数,UserID,")));
    EXPECT_TRUE(runs[1].startsWith(QStringLiteral("たろう,1,1,")));

    answer = {out.filePath(QStringLiteral("keys.csv")), true};
    QTest::mouseClick(r->cmdCsv(), Qt::LeftButton);
    EXPECT_TRUE(lines(answer.path).value(0).contains(QStringLiteral("キー,出題数,ミス数")));

    answer = {QString(), false};  // cancelled
    QTest::mouseClick(r->cmdCsv(), Qt::LeftButton);
    EXPECT_TRUE(fake.messages.shown.isEmpty());

    // The folder gone does not exist, so saving fails. An error box names the path, and no file is
    // left behind.
    answer = {out.filePath(QStringLiteral("gone/runs.csv")), false};
    QTest::mouseClick(r->cmdCsv(), Qt::LeftButton);
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("CSV ファイルを保存できませんでした。\r\n") +
                                                         answer.path + QStringLiteral("\r\n")));
    EXPECT_FALSE(QFile::exists(answer.path));
    // The dialog was asked on all four presses, including the cancelled one.
    EXPECT_EQ(suggested.size(), 4);
    EXPECT_TRUE(suggested[0].endsWith(QStringLiteral(".csv")));
}

class TimedOutRunTest : public ResultScreenTest {
protected:
    static QStringList rows() {
        test::StoredRun run;
        run.clear = QStringLiteral("Time Out");
        run.sumChar = 120;
        run.typedChar = 87;
        run.sumWord = 24;
        run.typedWord = 17;
        // 90000 s is 25 hours, which the label shows as 01:00:00.
        run.totalTime = 90000;
        run.correctChar = 100;
        return {test::insertUserSql(1, QStringLiteral("たろう")), test::insertRunSql(run)};
    }
    TimedOutRunTest() : ResultScreenTest(rows()) {}
};

TEST_F(TimedOutRunTest, ShowsTheTypedCountsAndTheTimeOutPicture) {
    FrmResult* r = open();
    EXPECT_EQ(text(r, ResultLabel::lblSumChar), QStringLiteral("120(87)"));
    EXPECT_EQ(text(r, ResultLabel::lblSumWord), QStringLiteral("24(17)"));
    EXPECT_EQ(text(r, ResultLabel::lblSumTime), QStringLiteral("01:00:00"));
    EXPECT_EQ(text(r, ResultLabel::lblCorrectChar), QStringLiteral("100.0"));
    EXPECT_EQ(r->imgStateOnTop(), 1);
    EXPECT_EQ(r->msClear(), QStringLiteral("Time Out"));
}

// With a single run, both arrows and the up button only click: three clicks, and still run 1.
TEST_F(TimedOutRunTest, WithOneRunBothArrowsOnlyClick) {
    FrmResult* r = open();
    QTest::keyClick(r, Qt::Key_Up);
    QTest::keyClick(r, Qt::Key_Down);
    QTest::mouseClick(r->udcResultNum()->upButton(), Qt::LeftButton);
    EXPECT_EQ(text(r, ResultLabel::lblNum), QStringLiteral("1"));
    EXPECT_EQ(r->imgStateOnTop(), 1);
    EXPECT_EQ(clicks(), 3);
}

class NoRunTest : public ResultScreenTest {
protected:
    // The user exists but has no runs. All labels are empty, every button but Back is off, the
    // arrows neither step nor click, and Esc returns to frmName.
    NoRunTest() : ResultScreenTest({test::insertUserSql(1, QStringLiteral("たろう"))}) {}
};

TEST_F(NoRunTest, AUserWithoutRunsSeesEmptyLabelsAndOnlyBackWorks) {
    FrmResult* r = open(QStringLiteral("Name"));
    for (int i = 0; i < ResultLabelCount; ++i) EXPECT_TRUE(text(r, ResultLabel(i)).isEmpty()) << i;
    EXPECT_EQ(r->imgStateOnTop(), -1);
    EXPECT_FALSE(r->cmdPrint()->isEnabled());
    EXPECT_FALSE(r->cmdGraph()->isEnabled());
    EXPECT_FALSE(r->cmdSend()->isEnabled());
    EXPECT_FALSE(r->udcResultNum()->isEnabled());
    QTest::keyClick(r, Qt::Key_Up);
    QTest::keyClick(r, Qt::Key_Down);
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    QTest::keyClick(r, Qt::Key_Escape);
    EXPECT_EQ(screens.find(QStringLiteral("frmResult")), nullptr);
    EXPECT_TRUE(screens.find(QStringLiteral("frmName"))->isVisible());
}

}  // namespace
