/*
 * Tests start-up: the sound-device check, which reads the management row's flags into globals, and
 * Main, which loads the first screens. Both fixtures build a temporary program folder whose path
 * backs a FakePlatform; the platform's recorded messages show what the user would have been told.
 * SoundDeviceCheckTest edits T50_KANRIMST directly to set the flags, or breaks the row or the
 * file. StartUpTest resets the screen registry and defines the program's screens before each test,
 * and one test swaps in a screen that fails to load.
 */
#include "app/Main.h"
#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/ui/ScreenRegistry.h"
#include "sound/SoundDeviceCheck.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

class SoundDeviceCheckTest : public ::testing::Test {
protected:
    test::TempProgramFolder folder;
    test::FakePlatform fake{folder.path()};

    void setFlags(const QString& values) {
        // The UPDATE has no WHERE clause, so every row of the table takes the values.
        Connection::open().execute(QStringLiteral("UPDATE T50_KANRIMST SET ") + values);
    }
};

TEST_F(SoundDeviceCheckTest, ReadsTheThreeFlagsWhenADeviceExists) {
    struct Case {
        const char* values;
        bool bgm, se, qmode;
    };
    // Values above zero read as on, and zero or below as off: SEON = 2 and QMODE = 5 count as on,
    // while BGMON = -1 counts as off.
    const Case cases[] = {
        {"BGMON = 1, SEON = 1, QMODE = 0", true, true, false},
        {"BGMON = 0, SEON = 2, QMODE = 1", false, true, true},
        {"BGMON = -1, SEON = 0, QMODE = 5", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        setFlags(QString::fromLatin1(c.values));
        EXPECT_TRUE(mbCheckSoundDevice());
        EXPECT_TRUE(gbSoundDevice);
        EXPECT_EQ(gbBgmOn, c.bgm);
        EXPECT_EQ(gbSeOn, c.se);
        EXPECT_EQ(gbQModeOn, c.qmode);
    }
    // No case shows the user a message.
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(SoundDeviceCheckTest, WithoutADeviceTheDatabaseIsNeverTouched) {
    // With no audio device and no database file, a true result shows that the check returns before
    // opening the database and clears all three flags, which were preset to true.
    fake.audio.devices = 0;
    releaseDatabase();
    QFile::remove(folder.file(QStringLiteral("typDB.db")));
    gbBgmOn = gbSeOn = gbQModeOn = true;
    EXPECT_TRUE(mbCheckSoundDevice());
    EXPECT_FALSE(gbSoundDevice);
    EXPECT_FALSE(gbBgmOn || gbSeOn || gbQModeOn);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(SoundDeviceCheckTest, AnUnusableDatabaseOrRowFailsWithTheFormCBox) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
    };
    const Case cases[] = {
        {"null flag", [&] { setFlags(QStringLiteral("SEON = null")); }},
        {"no management row", [&] { Connection::open().execute(QStringLiteral("DELETE FROM T50_KANRIMST")); }},
        {"missing file",
         [&] {
             // The program's connection is released first, then the file is deleted, so the next
             // open finds no database.
             releaseDatabase();
             QFile::remove(folder.file(QStringLiteral("typDB.db")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The breakages build on each other across cases because the folder is shared; only the
        // messages are cleared per case.
        fake.messages.shown.clear();
        c.breakIt();
        EXPECT_FALSE(mbCheckSoundDevice());
        ASSERT_EQ(fake.messages.shown.size(), 1);
        // The prompt starts with the routine name, then a CRLF and "Err : ", and further on
        // contains a CRLF-led "Description : ".
        EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("mbCheckSoundDevice\r\nErr : ")));
        EXPECT_TRUE(fake.messages.shown[0].prompt.contains(QStringLiteral("\r\nDescription : ")));
    }
}

class FailingScreen : public Screen {
public:
    // formLoad returning false is the load failure that Main must answer by ending the program.
    FailingScreen() : Screen(QStringLiteral("frmMenu"), QStringLiteral("ジャンル選択"), QSize(800, 600)) {}

protected:
    bool formLoad() override { return false; }
};

class StartUpTest : public ::testing::Test {
protected:
    // The screens loaded at start-up need the program's pictures and sounds;
    // one registered user, so the user screen opens without its first-start
    // notice.
    test::TempProgramFolder folder{{QStringLiteral("INSERT INTO T20_名前 (名前) VALUES ('test')")}, true};
    test::FakePlatform fake{folder.path()};
    ScreenRegistry& screens = ScreenRegistry::instance();

    void SetUp() override {
        screens.reset();
        // Registers the program's screens in the freshly reset registry; a test may redefine one
        // of them afterwards.
        defineScreens();
    }
    void TearDown() override {
        screens.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList loadedNames() const {
        QStringList names;
        // The list keeps the registry's order, which the start-up test compares exactly.
        for (Screen* s : screens.loadedScreens()) names << s->formName();
        return names;
    }
};

TEST_F(StartUpTest, ShowsTheUserScreenWithMenuAndTypingLoadedHidden) {
    // Main sets level 1, seeds the random source exactly once, and leaves frmMenu and frmType
    // loaded but hidden, with only the user screen frmName shown.
    EXPECT_TRUE(Main());
    EXPECT_EQ(giLevel, 1);
    EXPECT_EQ(fake.random.seeds.size(), 1);
    EXPECT_EQ(loadedNames(),
              (QStringList{QStringLiteral("frmMenu"), QStringLiteral("frmType"), QStringLiteral("frmName")}));
    EXPECT_TRUE(screens.find(QStringLiteral("frmName"))->isVisible());
    EXPECT_EQ(screens.find(QStringLiteral("frmName"))->windowTitle(), QStringLiteral("ユーザー選択"));
    EXPECT_FALSE(screens.find(QStringLiteral("frmMenu"))->isVisible());
    EXPECT_FALSE(screens.find(QStringLiteral("frmType"))->isVisible());
    EXPECT_FALSE(screens.programEnded());
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(StartUpTest, ADatabaseFailureEndsTheProgramBeforeAnyScreen) {
    releaseDatabase();
    QFile::remove(folder.file(QStringLiteral("typDB.db")));
    // The only message comes from mbCheckSoundDevice and no screen is loaded, so the sound check
    // runs and fails before any screen loads.
    EXPECT_FALSE(Main());
    EXPECT_TRUE(screens.programEnded());
    EXPECT_TRUE(screens.loadedScreens().isEmpty());
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(QStringLiteral("mbCheckSoundDevice")));
}

TEST_F(StartUpTest, AScreenThatFailsToLoadEndsTheProgram) {
    // Defined after SetUp's defineScreens, this replaces the factory for frmMenu.
    screens.define(QStringLiteral("frmMenu"), [] { return new FailingScreen(); });
    EXPECT_FALSE(Main());
    EXPECT_TRUE(screens.programEnded());
    // A single failing screen leaves no screen loaded, and the program is marked as ended.
    EXPECT_TRUE(screens.loadedScreens().isEmpty());
}

}  // namespace
