/*
 * Drives the typing screen through the screen registry on a fake platform: each test loads or
 * enters the screen, sends keys or clicks, then checks the run's state and the messages, pauses
 * and audio calls the fake records. Before every test the fixture puts the typing pictures in a
 * temporary program folder, resets the registry, defines the screens and sets the user, level and
 * problem globals. After every test it resets the registry again and flushes deferred deletions so
 * no screen outlives its test. typingScreen() installs a problem source that always gives "ab cd",
 * a 60 s limit, an unchanged layout and two words, so positions and counts below stay predictable.
 */
#include "typing/FrmType.h"
#include "typing/KeyGuideView.h"

#include "app/Main.h"
#include "core/GlobalState.h"
#include "core/ui/PictureBox.h"
#include "core/ui/PictureButton.h"
#include "core/ui/ScreenRegistry.h"
#include "support/FakePorts.h"
#include "typing/TypPictures.h"
#include "typing/TypeTextView.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

class FrmTypeTest : public ::testing::Test {
protected:
    test::TempProgramFolder folder{{}, true};
    // The fake platform is built on the temporary folder's path; its recorded messages, sleep
    // pauses and audio calls are what the tests inspect.
    test::FakePlatform fake{folder.path()};
    ScreenRegistry& screens = ScreenRegistry::instance();

    void SetUp() override {
        // The pictures must be in place before any screen loads; the first two tests delete one
        // afterwards to make loading or entry fail.
        test::ensureTypPictures(folder);
        screens.reset();
        defineScreens();
        giUserID = 1;
        giLevel = 3;
        giMondai = 0;
        resetKeyInterval();
    }
    void TearDown() override {
        screens.reset();
        // Widgets scheduled with deleteLater during the reset are destroyed here rather than
        // inside a later test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A loaded typing screen whose problems are "ab cd" with a 60 s limit.
    FrmType* typingScreen() {
        // The source must be set before FormIni, because entering the screen arms a problem from
        // it.
        auto* type = screens.form<FrmType>(QStringLiteral("frmType"));
        ProblemSource s;
        s.fetch = [](QString& text) {
            text = QStringLiteral("ab cd");
            return true;
        };
        // The first argument is ignored, so every problem length gets the same 60 s limit.
        s.limit = [](qint16, qint16& limit) {
            limit = 60;
            return true;
        };
        s.layout = [](const QString& text) { return text; };
        s.wordCount = [](const QString&) { return qint16(2); };
        type->setProblemSource(s);
        return type;
    }
};

// Deleting one keyboard picture makes Form_Load fail and show exactly one message naming the
// module, the procedure and the missing file.
TEST_F(FrmTypeTest, AMissingPictureFailsTheLoadWithTheModuleReport) {
    QFile::remove(folder.file(QStringLiteral("pic/Typ/KLA2.bmp")));
    Screen* type = screens.load(QStringLiteral("frmType"));
    EXPECT_FALSE(type->Loaded());
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("Module : frmType Form_Load\r\nErr : 53 ")))
        << fake.messages.shown[0].prompt.toStdString();
    EXPECT_TRUE(fake.messages.shown[0].prompt.contains(QStringLiteral("KLA2.bmp")));
}

TEST_F(FrmTypeTest, AMissingLevelPictureFailsTheEntryFromTheMenu) {
    // The level picture is only needed on entry, so loading still succeeds and only FormIni fails
    // with its own module report.
    QFile::remove(folder.file(QStringLiteral("pic/Typ/LVC34.bmp")));
    FrmType* type = typingScreen();
    ASSERT_TRUE(type->Loaded());
    EXPECT_FALSE(type->FormIni());
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("Module : frmType FormIni\r\nErr : 53 ")));
}

TEST_F(FrmTypeTest, TheEntryArmsAProblemAndKeysReachTheRunAsTyped) {
    FrmType* type = typingScreen();
    ASSERT_TRUE(type->FormIni());
    EXPECT_TRUE(type->isVisible());
    EXPECT_TRUE(type->run().mbReady);
    // The key panel takes no input-method text.
    EXPECT_FALSE(type->picKael()->testAttribute(Qt::WA_InputMethodEnabled));

    // Backspace, tab and enter are swallowed and never start the run.
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(type->picKael(), key);
    EXPECT_TRUE(type->run().mbReady);
    EXPECT_FALSE(type->run().mbRunning);

    // 'a' matches the first character, starts the run and moves miPos from 1 to 2; 'B' misses 'b',
    // so miPos stays 2.
    QTest::keyClicks(type->picKael(), QStringLiteral("aB"));
    EXPECT_TRUE(type->run().mbRunning);
    EXPECT_EQ(type->run().miPos, 2);
    EXPECT_EQ(type->run().miRireki, 2);  // "B" is not "b"
    // cells() is indexed from zero while miPos counts from one, so cell 1 is the 'b' that was
    // missed.
    EXPECT_EQ(type->run().rtc.cells()[1].colour, textColour::Red);
}

TEST_F(FrmTypeTest, ControlCharactersAndAltOrCtrlCombinationsAreNotTypedText) {
    // As the keyboard delivers them: Delete as U+007F, Ctrl+letter as a
    // control character, Alt+letter as the letter with Alt held.
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    const Case cases[] = {
        {"Delete", Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f")},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")},
        {"Ctrl+letter with text", Qt::Key_A, Qt::ControlModifier, QStringLiteral("a")},
        {"Alt+A", Qt::Key_A, Qt::AltModifier, QStringLiteral("a")},
        {"Escape character without the Esc key", Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\x1b")},
    };
    FrmType* type = typingScreen();
    ASSERT_TRUE(type->FormIni());
    // The keyboard picture is grabbed first so each press can be shown to light no key.
    const QImage keyboardBefore = type->picKeyBoad0()->grab().toImage();
    auto press = [&](const Case& c) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers, c.text);
        QApplication::sendEvent(type->picKael(), &e);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        press(c);  // as the first key: the run does not start
        EXPECT_TRUE(type->run().mbReady);
        EXPECT_FALSE(type->run().mbRunning);
        EXPECT_EQ(type->picKeyBoad0()->grab().toImage(), keyboardBefore);
    }
    QTest::keyClicks(type->picKael(), QStringLiteral("a"));
    // After the one 'a' the run is going and miPos is 2; each case below must leave that
    // unchanged.
    ASSERT_TRUE(type->run().mbRunning);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        press(c);  // during the run: neither a miss nor a key of the record
        EXPECT_EQ(type->run().miPos, 2);
        EXPECT_EQ(type->run().mtResult.文字ミス数, 0);
        EXPECT_EQ(type->run().mtResult.余分Key, 0);
        EXPECT_EQ(type->run().msPrevKey, QStringLiteral("a"));
    }
}

TEST_F(FrmTypeTest, EscapePressesTheEndButtonAndAbandonsTheRun) {
    // Sound is enabled and loaded so the abandon path takes its sound branch, seen as the single
    // 500 ms pause.
    gbSoundDevice = gbSeOn = true;
    FrmType* type = typingScreen();
    type->run().mzLoadSounds();
    ASSERT_TRUE(type->FormIni());
    QTest::keyClicks(type->picKael(), QStringLiteral("ab"));
    QTest::keyClick(type->picKael(), Qt::Key_Escape);
    EXPECT_FALSE(type->isVisible());
    EXPECT_FALSE(type->run().mbRunning);
    // Two characters were typed, yet nothing is kept: the result count is back to 0.
    EXPECT_EQ(type->run().mtResult.入力文字数, 0);
    Screen* menu = screens.find(QStringLiteral("frmMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(fake.sleep.pauses, (QList<qint32>{500}));
}

TEST_F(FrmTypeTest, TheStartButtonDuringARunArmsANewProblemWithNothingStored) {
    gbSoundDevice = gbSeOn = true;
    FrmType* type = typingScreen();
    type->run().mzLoadSounds();
    ASSERT_TRUE(type->FormIni());
    QTest::keyClicks(type->picKael(), QStringLiteral("ax"));
    QTest::mouseClick(type->cmdGo(), Qt::LeftButton);
    // Pressing Go during the run pauses once for 500 ms, like Escape.
    EXPECT_EQ(fake.sleep.pauses, (QList<qint32>{500}));
    EXPECT_TRUE(type->run().mbReady);
    EXPECT_FALSE(type->run().mbRunning);
    // A fresh problem: miPos is back at 1, the miss from "ax" is gone and the first cell is white
    // again.
    EXPECT_EQ(type->run().miPos, 1);
    EXPECT_EQ(type->run().mtResult.文字ミス数, 0);
    EXPECT_EQ(type->run().rtc.cells()[0].colour, textColour::White);
}

TEST_F(FrmTypeTest, TheHelpScreenRestsTheTimerAndTheMusicWhileItIsOpen) {
    gbSoundDevice = gbBgmOn = true;
    FrmType* type = typingScreen();
    type->run().mzLoadSounds();
    ASSERT_TRUE(type->FormIni());
    // The interval timer is checked only after the window has become active.
    QApplication::setActiveWindow(type);
    ASSERT_TRUE(QTest::qWaitForWindowActive(type));
    EXPECT_TRUE(type->tmrInterval()->isActive());
    EXPECT_TRUE(fake.audio.callsNamed().contains(QStringLiteral("play BGM31.mid")));

    bool timerDuringHelp = true;
    bool helpShown = false;
    // The zero-delay timer fires only once an event loop runs; the test relies on the click not
    // returning until help is hidden, so this callback records the state while help is open and
    // then closes it.
    QTimer::singleShot(0, [&] {
        Screen* help = screens.find(QStringLiteral("frmHelp"));
        helpShown = help && help->isVisible();
        timerDuringHelp = type->tmrInterval()->isActive();
        if (help) help->hide();
    });
    // Clearing the audio calls means the stop found afterwards can only come from the help click.
    fake.audio.calls.clear();
    QTest::mouseClick(type->cmdHelp(), Qt::LeftButton);
    EXPECT_TRUE(helpShown);
    EXPECT_FALSE(timerDuringHelp);
    EXPECT_TRUE(fake.audio.callsNamed().contains(QStringLiteral("stop BGM31.mid")));
    // Once help is hidden the interval timer runs again.
    EXPECT_TRUE(type->tmrInterval()->isActive());
}

TEST_F(FrmTypeTest, TheTextWindowFitsAFullLineInTheMonospacedFace) {
    FrmType* type = typingScreen();
    // The real advance: a rounded one let the last columns run past the panel.
    const QFontMetricsF metrics(type->picRtc1()->textFont());
    // A full line is 54 columns; with a 12 px margin, 54 unrounded advances of 'M' must still fit
    // in the panel's width.
    EXPECT_LE(metrics.horizontalAdvance(u'M') * 54 + 12, type->picRtc1()->width());
    EXPECT_GE(type->picRtc1()->textFont().pixelSize(), 16);
}

}  // namespace
