/*
 * Exercises the FrmGraph screen end to end against a temporary program folder and the fake
 * platform. The form loads the user's runs, and the mode and measure buttons copy one cached
 * picture into picGraph. Tab, Space, Enter and Esc work the buttons, the music loops while the
 * window is active, and the key view sums per-key rows over a chosen span. Every test opens the
 * form through the screen registry, which SetUp resets and refills and TearDown resets again.
 */
#include "ResultFixture.h"
#include "app/Main.h"
#include "core/GlobalState.h"
#include "core/ui/PictureBox.h"
#include "core/ui/PictureButton.h"
#include "core/ui/ScreenRegistry.h"
#include "results/FrmGraph.h"
#include "results/KeyHeatView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// 39 random runs, then 3 word runs (the user's runs 40 to 42) at WPM 50.
QStringList mixedRuns() {
    QStringList sql{test::insertUserSql(1, QStringLiteral("たろう"))};
    for (int n = 1; n <= 42; ++n) {
        test::StoredRun run;
        run.kaisu = n;
        run.mode = n <= 39 ? QStringLiteral("ﾗﾝﾀﾞﾑ") : QStringLiteral("単語");
        // Word runs are level 9, which draws blue, at WPM 50, which is height 185.
        run.wpm = n <= 39 ? 20 : 50;
        run.level = n <= 39 ? 2 : 9;
        sql << test::insertRunSql(run);
    }
    return sql;
}

class GraphScreenTest : public ::testing::Test {
protected:
    // A subclass can replace the default statements; folder must come before fake, which takes its
    // path.
    explicit GraphScreenTest(const QStringList& statements = mixedRuns()) : folder(statements) {}
    void SetUp() override {
        screens.reset();
        defineScreens();
        giUserID = 1;
        // Sound flags are on so the fake audio records the click and music calls the tests count.
        gbSoundDevice = true;
        gbSeOn = true;
        gbBgmOn = true;
    }
    void TearDown() override {
        screens.reset();
        // Flushes deferred deletes so a form closed in one test is gone before the next.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FrmGraph* open(int mode) {
        auto* graph = screens.form<FrmGraph>(QStringLiteral("frmGraph"));
        EXPECT_TRUE(graph->Loaded());
        // The mode is set before FormIni so the first picture shown belongs to that mode.
        graph->setGraphMode(mode);
        graph->FormIni();
        return graph;
    }
    // Counts the click sounds the fake audio has recorded so far.
    int clicks() const { return int(fake.audio.callsNamed().count(QStringLiteral("play SE5Click.wav"))); }

    test::TempProgramFolder folder;
    test::FakePlatform fake{folder.path()};
    ScreenRegistry& screens = ScreenRegistry::instance();
};

TEST_F(GraphScreenTest, TheAxisCountsTheRunsOfTheShownModeOnly) {
    FrmGraph* graph = open(2);
    // Forty and four are the run counts plus element 0: 39 random runs and 3 word runs.
    EXPECT_EQ(graph->runs().mtRandom.size(), 40u);
    EXPECT_EQ(graph->runs().mtWord.size(), 4u);
    // The third word run (the user's 42nd) sits at position 3 of 10, in blue.
    const QImage& shown = graph->picGraph()->picture();
    // Only the three word runs set the 0 to 10 axis, so run 3 lands at x 170 in blue, not where a
    // count of 42 would put it.
    EXPECT_EQ(shown.pixel(170, 185) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(shown, graph->pictures()->picture(2, 1));
    EXPECT_TRUE(graph->isVisible());
    EXPECT_TRUE(graph->xShGraphMode(2)->isChecked());
    EXPECT_FALSE(graph->xShGraphMode(1)->isChecked());
    EXPECT_TRUE(graph->xShGraphItem(1)->isChecked());
}

TEST_F(GraphScreenTest, ModeAndMeasureButtonsCopyTheChosenGraphWithAClick) {
    FrmGraph* graph = open(3);
    QTest::mouseClick(graph->xShGraphMode(1), Qt::LeftButton);
    EXPECT_EQ(graph->GraphMode(), 1);
    EXPECT_EQ(graph->picGraph()->picture(), graph->pictures()->picture(1, 1));
    QTest::mouseClick(graph->xShGraphItem(4), Qt::LeftButton);
    EXPECT_EQ(graph->GraphItem(), 4);
    EXPECT_EQ(graph->picGraph()->picture(), graph->pictures()->picture(1, 4));
    EXPECT_TRUE(graph->xShGraphMode(1)->isChecked());
    EXPECT_FALSE(graph->xShGraphMode(3)->isChecked());
    EXPECT_TRUE(graph->xShGraphItem(4)->isChecked());
    EXPECT_FALSE(graph->xShGraphItem(1)->isChecked());
    // Each of the two changes plays one click, and neither pauses.
    EXPECT_EQ(clicks(), 2);
    EXPECT_TRUE(fake.sleep.pauses.isEmpty());
}

TEST_F(GraphScreenTest, TabReachesEveryButtonAndEnterOrSpacePressesIt) {
    FrmGraph* graph = open(3);
    QApplication::setActiveWindow(graph);
    ASSERT_TRUE(QTest::qWaitForWindowActive(graph));
    QList<QWidget*> reached;
    // Only reach is checked, not order, over eleven Tab presses starting from whichever widget has
    // focus.
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : graph, Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(reached.contains(graph->xShGraphMode(k))) << "mode " << k;
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(reached.contains(graph->xShGraphItem(k))) << "item " << k;
    EXPECT_TRUE(reached.contains(graph->findChild<QWidget*>(QStringLiteral("cmdEnd"))));
    EXPECT_TRUE(reached.contains(graph->cmdKeys()));

    // Space on キー別 shows the keyboard, Enter goes back to the graphs.
    auto* keyHeat = graph->findChild<QWidget*>(QStringLiteral("keyHeat"));
    graph->cmdKeys()->setFocus();
    QTest::keyClick(graph->cmdKeys(), Qt::Key_Space);
    EXPECT_TRUE(keyHeat->isVisible());
    EXPECT_EQ(graph->cmdKeys()->face(), QStringLiteral("btn_keys_graph"));  // its word is now グラフ
    graph->cmdKeys()->setFocus();
    QTest::keyClick(graph->cmdKeys(), Qt::Key_Return);
    EXPECT_FALSE(keyHeat->isVisible());
    EXPECT_EQ(graph->cmdKeys()->face(), QStringLiteral("btn_keys"));

    graph->xShGraphMode(1)->setFocus();
    QTest::keyClick(graph->xShGraphMode(1), Qt::Key_Space);
    EXPECT_EQ(graph->GraphMode(), 1);
    graph->xShGraphItem(3)->setFocus();
    QTest::keyClick(graph->xShGraphItem(3), Qt::Key_Return);
    EXPECT_EQ(graph->GraphItem(), 3);
    EXPECT_EQ(graph->picGraph()->picture(), graph->pictures()->picture(1, 3));
    auto* back = graph->findChild<QPushButton*>(QStringLiteral("cmdEnd"));
    back->setFocus();
    QTest::keyClick(back, Qt::Key_Enter);
    // Enter on cmdEnd unloads the form, so the registry no longer finds it.
    EXPECT_EQ(screens.find(QStringLiteral("frmGraph")), nullptr);
}

TEST_F(GraphScreenTest, ThePressedButtonStaysPressedAndMakesNoSound) {
    FrmGraph* graph = open(1);
    QTest::mouseClick(graph->xShGraphMode(1), Qt::LeftButton);
    QTest::mouseClick(graph->xShGraphItem(1), Qt::LeftButton);
    EXPECT_TRUE(graph->xShGraphMode(1)->isChecked());
    EXPECT_TRUE(graph->xShGraphItem(1)->isChecked());
    // Clicking the buttons that are already chosen changes nothing, so no click sounds.
    EXPECT_EQ(clicks(), 0);
}

TEST_F(GraphScreenTest, EscGoesBackAfterTheShortClickAndUnloads) {
    FrmGraph* graph = open(1);
    QTest::keyClick(graph, Qt::Key_Escape);
    EXPECT_EQ(screens.find(QStringLiteral("frmGraph")), nullptr);
    // Esc plays one click, waits 300 ms, then unloads the form.
    EXPECT_EQ(fake.sleep.pauses, (QList<qint32>{300}));
    EXPECT_EQ(clicks(), 1);
}

TEST_F(GraphScreenTest, MusicStartsOnActivationAndKeepsLooping) {
    FrmGraph* graph = open(1);
    fake.audio.calls.clear();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(graph, &activate);
    EXPECT_EQ(fake.audio.callsNamed().count(QStringLiteral("play BGM51.mid")), 1);
    // Marking the track finished lets the next timer tick start it again.
    for (qint32 id : fake.audio.files.keys())
        if (fake.audio.files[id] == QStringLiteral("BGM51.mid")) fake.audio.finish(id);
    auto* timer = graph->findChild<QTimer*>();
    ASSERT_TRUE(timer && timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    // The tick is sent directly instead of waiting the 100 ms.
    QTimerEvent tick(timer->timerId());  // one tick of the music timer
    QApplication::sendEvent(timer, &tick);
    EXPECT_GE(fake.audio.callsNamed().count(QStringLiteral("play BGM51.mid")), 2);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(graph, &deactivate);
    // Deactivation stops every playing sound.
    EXPECT_TRUE(fake.audio.playing.isEmpty());
}

// Per-key rows of user 1: twelve runs stored in order; 'f' is missed only in
// the first two, 'j' in every run; another user's rows never count.
QStringList runsWithKeys() {
    QStringList sql = mixedRuns();
    for (int order = 1; order <= 12; ++order) {
        // Each row sets 回数 and 順番 both to order; user 2's 'a' is missed every time.
        const auto row = [&](int user, const char* key, int expected, int misses, int sum, int count) {
            return QStringLiteral(
                       "INSERT INTO T31_キー成績 (UserID, 回数, 順番, キー, 出題数, ミス数, 間隔合計, 間隔数) "
                       "VALUES (%1, %2, %2, '%3', %4, %5, %6, %7)")
                .arg(user)
                .arg(order)
                .arg(QString::fromUtf8(key))
                .arg(expected)
                .arg(misses)
                .arg(sum)
                .arg(count);
        };
        // Per run: 'f' is shown 10 times and missed 5 in runs 1 and 2 only, 'j' is shown 10 and
        // missed 1 at 400 ms, and 'F' is shown 5 and never missed.
        sql << row(1, "f", 10, order <= 2 ? 5 : 0, 2000, 10) << row(1, "j", 10, 1, 4000, 10)
            << row(1, "F", 5, 0, 1000, 5) << row(2, "a", 10, 10, 100, 1);
    }
    return sql;
}

class KeyHeatScreenTest : public GraphScreenTest {
protected:
    KeyHeatScreenTest() : GraphScreenTest(runsWithKeys()) {}
};

TEST_F(KeyHeatScreenTest, TheKeyViewSumsTheChosenRunsAndShowsAKeysNumbers) {
    FrmGraph* graph = open(1);
    EXPECT_FALSE(graph->keyViewShown());
    QTest::mouseClick(graph->cmdKeys(), Qt::LeftButton);
    ASSERT_TRUE(graph->keyViewShown());
    EXPECT_FALSE(graph->picGraph()->isVisible());
    KeyHeatView* view = graph->keyHeat();
    const int f = heatKeyOf(u'f');
    const int j = heatKeyOf(u'j');
    // The last ten runs (3 to 12): f and F share the key; f is no longer missed.
    EXPECT_EQ(view->counts()[size_t(f)].expected, 150);
    EXPECT_EQ(view->counts()[size_t(f)].misses, 0);
    EXPECT_EQ(view->counts()[size_t(j)].misses, 10);
    // Only user 2 typed 'a', so user 1's count is zero.
    EXPECT_EQ(view->counts()[size_t(heatKeyOf(u'a'))].expected, 0);
    QTest::mouseClick(view->spanButton(2), Qt::LeftButton);  // all runs
    // All twelve runs bring back the 5 misses of runs 1 and 2.
    EXPECT_EQ(view->counts()[size_t(f)].misses, 10);
    EXPECT_TRUE(view->spanButton(2)->isChecked());
    EXPECT_FALSE(view->spanButton(0)->isChecked());

    // The arrow keys start on F and move along the home row.
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(view->selectedKey(), f);
    for (int i = 0; i < 3; ++i) QTest::keyClick(view, Qt::Key_Right);  // g, h, j
    EXPECT_EQ(view->selectedKey(), j);
    // Over all twelve runs 'j' has 120 shown and 12 missed (10.0%), with 40000 ms over 100
    // intervals, 400 ms each.
    EXPECT_EQ(view->infoText(), QStringLiteral("J キー：出題 120 回　ミス 12 回 (10.0%)　平均 400 ms"));
    // Hovering shows another key's numbers; a never typed key says so.
    const QPointF onA =
        KeyHeatView::keyboardPlace().topLeft() + mzKeyTableSet().keys[size_t(heatKeyOf(u'a'))].rect.center();
    QMouseEvent move(QEvent::MouseMove, onA, view->mapToGlobal(onA), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    EXPECT_EQ(view->infoText(), QStringLiteral("A キー：まだ打っていません"));

    // A graph button goes back to the graphs; the key button toggles.
    QTest::mouseClick(graph->xShGraphItem(2), Qt::LeftButton);
    EXPECT_FALSE(graph->keyViewShown());
    EXPECT_TRUE(graph->picGraph()->isVisible());
    EXPECT_EQ(graph->GraphItem(), 2);
    QTest::mouseClick(graph->cmdKeys(), Qt::LeftButton);
    EXPECT_TRUE(graph->keyViewShown());
    QTest::mouseClick(graph->cmdKeys(), Qt::LeftButton);
    EXPECT_FALSE(graph->keyViewShown());
    // No message box appears at any step.
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

}  // namespace
