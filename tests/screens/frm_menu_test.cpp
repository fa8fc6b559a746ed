// The genre and level menu driven through its real widgets.
#include "support/RecordingNavigator.h"
#include "support/ScreenFixture.h"

#include "app/Main.h"
#include "core/GlobalState.h"
#include "core/ui/PictureBox.h"
#include "screens/FrmMenu.h"
#include "screens/MenuRules.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace quenor;

namespace {

// Fixture for the menu tests: each test enters the menu through `enterMenu` and then drives it
// with real key and mouse events. Run starts go to the recording navigator and are not passed on.
class FrmMenuTest : public test::ScreenTest {
protected:
    // Null until `enterMenu` runs; every helper below dereferences it, so each test must enter the
    // menu before it uses them.
    FrmMenu* menu = nullptr;
    // Run starts are recorded and answered here instead of by the typing screen.
    test::RecordingNavigator flow;
    // The lambda installed in `enterMenu` reads this flag each time a start is asked for, so a
    // test can change it after entering and the next start still sees the new value.
    bool starterAnswer = true;
    // Number of start requests the menu has made so far, taken from the navigator's record of
    // calls named "startRun".
    int starts() const { return flow.count(QStringLiteral("startRun")); }

    // The level is stored before `FormIni` runs, because the label reads the stored level when the
    // menu is set up. The navigator's answer is also installed before the menu can ask for a
    // start.
    FrmMenu* enterMenu(int level = 1) {
        giLevel = qint16(level);
        flow.answerStartRun = [this] { return starterAnswer; };
        menu = screens.form<FrmMenu>(QStringLiteral("frmMenu"));
        menu->FormIni();
        activate(menu);
        return menu;
    }
    PictureBox* picBase() { return test::control<PictureBox>(menu, "picBase"); }
    // The frame on screen is identified by the colour of its top-left pixel, which the tests
    // compare with `menuFrameColour` for the same prefix and index.
    QRgb shownFrame() { return picBase()->picture().pixel(0, 0); }
    QString levelText() { return test::control<QLabel>(menu, "lblLevel")->text(); }
    QPushButton* button(const char* name) { return test::control<QPushButton>(menu, name); }
    QTimer* timer(const char* name) { return test::control<QTimer>(menu, name); }
    // Emits the timer's signal directly, so each call moves the animation exactly one step without
    // waiting in real time.
    void tick(const char* name) { QMetaObject::invokeMethod(timer(name), "timeout"); }
    // Counts only "play" entries for the file; stops and other sounds are ignored.
    int played(const QString& file) { return int(fake.audio.callsNamed().count(QStringLiteral("play ") + file)); }
    // Expected pauses when a run starts: 500 for the click when effects are on, 50 for each start
    // frame, then a closing 1000. For N frames that is N+2 entries with the click and N+1 without.
    QList<qint32> startPauses(bool withClick) {
        QList<qint32> pauses;
        if (withClick) pauses << 500;
        for (int i = 0; i < StartFrameCount; ++i) pauses << 50;
        return pauses << 1000;
    }
};

// Each of the three frame files is removed in turn. Each removal must fail the load with an
// error-53 report from Form_Load that names the file.
TEST_F(FrmMenuTest, AMissingFramePictureFailsTheLoadWithTheModuleReport) {
    for (const char* file : {"wt01.bmp", "an00.bmp", "an21.bmp"}) {
        SCOPED_TRACE(file);
        // Rewriting every frame brings back the file removed in the previous round, so only one
        // file is missing at a time.
        test::writeMenuFrames(folder.path());
        QFile::remove(folder.file(QStringLiteral("pic/menu/") + QString::fromLatin1(file)));
        // Cleared so the single-message check counts only this load's report.
        fake.messages.shown.clear();
        Screen* s = screens.load(QStringLiteral("frmMenu"));
        EXPECT_FALSE(s->Loaded());
        ASSERT_EQ(fake.messages.shown.size(), 1);
        EXPECT_TRUE(
            fake.messages.shown[0].prompt.startsWith(QStringLiteral("Module : frmMenu Form_Load\r\nErr : 53 ")));
        EXPECT_TRUE(fake.messages.shown[0].prompt.contains(QString::fromLatin1(file)));
        // Unloaded so the next round loads a fresh screen.
        screens.unload(s);
    }
}

// At program start a missing frame must end the program, leave no screen loaded and show exactly
// one report.
TEST_F(FrmMenuTest, AMissingFramePictureEndsTheProgramAtStartUp) {
    QFile::remove(folder.file(QStringLiteral("pic/menu/an13.bmp")));
    Main();
    EXPECT_TRUE(screens.programEnded());
    EXPECT_TRUE(screens.loadedScreens().isEmpty());
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("Module : frmMenu Form_Load")));
}

// On entry the menu shows the stored level and the first opening frame, runs both timers, plays
// the menu music once and focuses the picture.
TEST_F(FrmMenuTest, EnteringShowsTheStoredLevelTheFirstFrameAndStartsTheMusic) {
    enterMenu(7);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(levelText(), QStringLiteral("7"));
    EXPECT_EQ(shownFrame(), test::menuFrameColour(QStringLiteral("wt"), 0));
    EXPECT_TRUE(timer("tmrOpAni")->isActive());
    EXPECT_TRUE(timer("tmrBGM")->isActive());
    EXPECT_EQ(played(QStringLiteral("BGM21.mid")), 1);
    EXPECT_TRUE(picBase()->hasFocus());
}

// Each tick swaps the two opening frames. The bird sounds on every tick that brings up the second
// frame.
TEST_F(FrmMenuTest, TheOpeningFramesAlternateEverySecondAndTheBirdCallsOnTheSecondFrame) {
    enterMenu();
    const QRgb first = test::menuFrameColour(QStringLiteral("wt"), 0);
    const QRgb second = test::menuFrameColour(QStringLiteral("wt"), 1);
    // Traced: tick 1 shows the second frame (1 call), tick 2 the first (still 1), tick 3 the
    // second (2), tick 4 the first (still 2).
    const QRgb expected[] = {second, first, second, first};
    const int calls[] = {1, 1, 2, 2};
    for (int i = 0; i < 4; ++i) {
        tick("tmrOpAni");
        EXPECT_EQ(shownFrame(), expected[i]) << i;
        EXPECT_EQ(played(QStringLiteral("SE2Tori.wav")), calls[i]) << i;
    }
}

// The level stays within 1 to 10. Up at 10 and Down at 1 leave it unchanged but still sound. Keys
// other than Up and Down change nothing and make no sound. No key starts a run.
TEST_F(FrmMenuTest, ArrowKeysChangeTheLevelWithinItsBoundsAndAlwaysSound) {
    const struct {
        int start;
        Qt::Key key;
        int level;
        int sounds;
        const char* focus;
    } cases[] = {
        {5, Qt::Key_Up, 6, 1, "picBase"},
        {5, Qt::Key_Down, 4, 1, "picBase"},
        {10, Qt::Key_Up, 10, 1, "picBase"},
        {1, Qt::Key_Down, 1, 1, "picBase"},
        {3, Qt::Key_Up, 4, 1, "cmdMondai1"},  // the form sees the key before the
                                              // button
        {5, Qt::Key_A, 5, 0, "picBase"},
        {5, Qt::Key_Left, 5, 0, "picBase"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " key " << c.key << " on " << c.focus);
        // Entering again in each case resets the level. The audio record is cleared after entry so
        // only the key's own sound is counted.
        enterMenu(c.start);
        fake.audio.calls.clear();
        QWidget* target = test::control<QWidget>(menu, c.focus);
        // The focus case for cmdMondai1 shows that Up is handled as a level change even with a
        // genre button focused, and does not press that button.
        target->setFocus();
        QTest::keyClick(target, c.key);
        EXPECT_EQ(giLevel, c.level);
        EXPECT_EQ(levelText(), QString::number(c.level));
        EXPECT_EQ(played(QStringLiteral("SE2Level.wav")), c.sounds);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(starts(), 0);
    }
}

// Two clicks up from 9 reach 10 and then stay there, yet both sound. The down click brings the
// level back to 9 and sounds a third time.
TEST_F(FrmMenuTest, TheUpDownControlStepsTheLevelAndSoundsAlsoAtItsBounds) {
    enterMenu(9);
    QPushButton* up = button("udcLevelUp");
    QPushButton* down = button("udcLevelDown");
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(giLevel, 10);
    EXPECT_EQ(levelText(), QStringLiteral("10"));
    EXPECT_EQ(played(QStringLiteral("SE2Level.wav")), 2);
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(giLevel, 9);
    EXPECT_EQ(played(QStringLiteral("SE2Level.wav")), 3);
}

// For each button the test checks the chosen genre and weak-key flag, one start request, the pause
// sequence, the frame shown at each pause and the sounds, with effects on and off.
TEST_F(FrmMenuTest, AGenreButtonPlaysTheStartAnimationThenHandsOverToTheTypingScreen) {
    // The weak-key button is the lesson genre over the player's weak keys; the
    // genre buttons after it practise their own material again.
    const struct {
        const char* button;
        int genre;
        bool effects;
        bool weakKeys;
    } cases[] = {{"cmdMondai1", 1, true, false},  {"cmdWeakKeys", 3, true, true},  {"cmdMondai3", 3, true, false},
                 {"cmdWeakKeys", 3, false, true}, {"cmdMondai0", 0, false, false}, {"cmdMondai2", 2, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        enterMenu(3);
        // Set after entering, so only the click and start sequence see the effects setting.
        gbSeOn = c.effects;
        fake.sleep.pauses.clear();
        fake.audio.calls.clear();
        QList<QRgb> framesAtPauses;
        // The hook records the frame on screen at each pause, which shows that every frame is
        // drawn before the program waits on it.
        fake.sleep.onSleep = [&](qint32) { framesAtPauses << shownFrame(); };
        const int startsBefore = starts();
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        // Removed before the captured list goes out of scope at the end of this round, so later
        // pauses cannot write to it.
        fake.sleep.onSleep = nullptr;
        EXPECT_EQ(giMondai, c.genre);
        EXPECT_EQ(gbWeakKeys, c.weakKeys);
        EXPECT_EQ(starts(), startsBefore + 1);
        EXPECT_EQ(fake.sleep.pauses, startPauses(c.effects));
        // Each start frame is on the screen while the program pauses after it.
        QList<QRgb> expected;
        // With effects on, the click pause comes while the first opening frame is still shown. The
        // closing 1000 pause keeps the last start frame on screen.
        if (c.effects) expected << test::menuFrameColour(QStringLiteral("wt"), 0);
        for (int i = 0; i < StartFrameCount; ++i) expected << test::menuFrameColour(QStringLiteral("an"), i);
        expected << test::menuFrameColour(QStringLiteral("an"), StartFrameCount - 1);
        EXPECT_EQ(framesAtPauses, expected);
        const QStringList calls = fake.audio.callsNamed();
        if (c.effects) {
            // The click must be played before the go sound. Music stopping is checked only in the
            // effects-on branch.
            EXPECT_EQ(
                calls.indexOf(QStringLiteral("play SE2Click.wav")) < calls.indexOf(QStringLiteral("play SE2Go.wav")),
                true);
            EXPECT_TRUE(calls.contains(QStringLiteral("stop BGM21.mid")));
        } else {
            EXPECT_FALSE(calls.join(u' ').contains(QStringLiteral("play SE2")));
        }
        // After handing over, the opening timer is stopped and the menu is hidden.
        EXPECT_FALSE(timer("tmrOpAni")->isActive());
        EXPECT_FALSE(menu->isVisible());
    }
}

// A refused start is still counted as a request. The menu stays visible with both timers stopped
// and still answers keys: Up moves level 2 to 3.
TEST_F(FrmMenuTest, WhenTheTypingScreenRefusesTheMenuStaysSilentAndStill) {
    enterMenu(2);
    // Changed after entering; the navigator's lambda picks it up at the click.
    starterAnswer = false;
    QTest::mouseClick(button("cmdMondai2"), Qt::LeftButton);
    EXPECT_EQ(starts(), 1);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(timer("tmrOpAni")->isActive());
    EXPECT_FALSE(timer("tmrBGM")->isActive());
    // It still takes input.
    QTest::keyClick(picBase(), Qt::Key_Up);
    EXPECT_EQ(giLevel, 3);
}

// The Back button and Esc both pause 500 once, hide the menu and show a user screen.
TEST_F(FrmMenuTest, BackAndEscReturnToAFreshUserScreen) {
    for (bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Back");
        enterMenu();
        fake.sleep.pauses.clear();
        if (byEsc) {
            QTest::keyClick(picBase(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(button("cmdEnd"), Qt::LeftButton);
        }
        EXPECT_EQ(fake.sleep.pauses, QList<qint32>{500});
        EXPECT_FALSE(menu->isVisible());
        EXPECT_FALSE(timer("tmrOpAni")->isActive());
        Screen* name = screens.find(QStringLiteral("frmName"));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->isVisible());
        // The user screen is unloaded so the next round creates a new one.
        screens.unload(name);
        fake.messages.shown.clear();  // the empty-list notice of the user screen
    }
}

// A level change made before leaving (4 to 5) is kept. Running `FormIni` again puts back the first
// frame even though a tick had swapped it, and the music plays once more.
TEST_F(FrmMenuTest, ReenteringRestartsTheOpeningAndTheMusicAtTheStoredLevel) {
    enterMenu(4);
    tick("tmrOpAni");
    QTest::keyClick(picBase(), Qt::Key_Up);
    QTest::mouseClick(button("cmdMondai0"), Qt::LeftButton);
    ASSERT_FALSE(menu->isVisible());
    fake.audio.calls.clear();
    menu->FormIni();
    EXPECT_EQ(levelText(), QStringLiteral("5"));
    EXPECT_EQ(shownFrame(), test::menuFrameColour(QStringLiteral("wt"), 0));
    EXPECT_TRUE(timer("tmrOpAni")->isActive());
    EXPECT_EQ(played(QStringLiteral("BGM21.mid")), 1);
    // The bird sounding on the first tick after re-entry shows that the alternation starts again
    // from the first frame.
    tick("tmrOpAni");
    EXPECT_EQ(played(QStringLiteral("SE2Tori.wav")), 1);
}

// Losing activation stops the music timer and sends a stop for each of the five menu sounds,
// whether or not they were playing.
TEST_F(FrmMenuTest, LosingActivationStopsTheMusicTimerAndEverySound) {
    enterMenu();
    fake.audio.calls.clear();
    // A plain local widget is activated so that the menu loses activation.
    QWidget other;
    activate(&other);
    EXPECT_FALSE(timer("tmrBGM")->isActive());
    const QStringList calls = fake.audio.callsNamed();
    for (const char* file : {"BGM21.mid", "SE2Click.wav", "SE2Level.wav", "SE2Go.wav", "SE2Tori.wav"})
        EXPECT_TRUE(calls.contains(QStringLiteral("stop ") + QString::fromLatin1(file))) << file;
}

// Tab moves focus through the controls in screen order. Space or Return on a focused genre button
// starts that genre, so two starts are recorded in all.
TEST_F(FrmMenuTest, TabWalksTheControlsAndSpaceOrEnterStartsTheFocusedGenre) {
    enterMenu();
    const char* order[] = {"picBase",    "udcLevelUp", "udcLevelDown", "cmdMondai3", "cmdMondai0",
                           "cmdMondai1", "cmdMondai2", "cmdWeakKeys",  "cmdEnd"};
    // Stops one short of the end; the last control is checked after the loop.
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget* from = test::control<QWidget>(menu, order[i]);
        ASSERT_TRUE(from->hasFocus()) << order[i];
        QTest::keyClick(from, Qt::Key_Tab);
    }
    EXPECT_TRUE(button("cmdEnd")->hasFocus());
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        // Entering again for each key brings back the hidden menu, so the second key also starts a
        // run.
        enterMenu();
        button("cmdMondai1")->setFocus();
        QTest::keyClick(button("cmdMondai1"), key);
        EXPECT_EQ(giMondai, 1);
        EXPECT_FALSE(menu->isVisible());
    }
    EXPECT_EQ(starts(), 2);
}

}  // namespace
