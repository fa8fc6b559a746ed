// One table over the screens with music: which piece each plays, whether its
// activation starts it (the menu starts it from its own start instead), and
// that losing activation stops it and unloading releases it.
#include "app/Main.h"
#include "core/GlobalState.h"
#include "core/ui/ScreenRegistry.h"
#include "results/ResultFixture.h"
#include "screens/FrmMenu.h"
#include "support/FakePorts.h"
#include "support/ScreenFixture.h"
#include "support/TestProgram.h"
#include "typing/TypPictures.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// Each test gets a fresh temporary program folder and fake platform ports. The screen registry is
// the one shared instance, so it is reset around every test.
class ScreenMusicOverTheScreens : public ::testing::Test {
protected:
    test::TempProgramFolder folder{test::userWithRunsSql(3)};
    test::FakePlatform fake{folder.path()};
    ScreenRegistry& screens = ScreenRegistry::instance();

    // Sound device, music and effects are all switched on, so every screen reaches its audio
    // calls. The reset comes before defineScreens so that no screen left over from another test
    // survives.
    void SetUp() override {
        test::writeMenuFrames(folder.path());
        test::ensureTypPictures(folder);
        screens.reset();
        defineScreens();
        giUserID = 1;
        giLevel = 1;
        giMondai = 0;
        gbSoundDevice = true;
        gbBgmOn = true;
        gbSeOn = true;
    }
    void TearDown() override {
        screens.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // ASSERT_TRUE in a void helper returns only from this helper on failure, not from the calling
    // test.
    static void activate(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Counts exact matches of a string such as "play BGM21.mid" among the calls the fake audio has
    // recorded.
    int count(const QString& call) const { return int(fake.audio.callsNamed().count(call)); }
};

TEST_F(ScreenMusicOverTheScreens, EachScreenPlaysItsPieceWhileActive) {
    const struct {
        const char* form;
        const char* piece;
        bool startsOnActivation;
    } rows[] = {
        {"frmName", "BGM11.mid", true},   {"frmMenu", "BGM21.mid", false}, {"frmType", "BGM31.mid", true},
        {"frmResult", "BGM41.mid", true}, {"frmGraph", "BGM51.mid", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        const QString piece = QString::fromLatin1(row.piece);
        // Cleared for each row, so the open, play, stop and close counts belong to this row's
        // screen alone.
        fake.audio.calls.clear();
        Screen* screen = screens.load(QString::fromLatin1(row.form));
        ASSERT_TRUE(screen->Loaded());
        EXPECT_EQ(count(QStringLiteral("open ") + piece), 1);

        activate(screen);
        EXPECT_EQ(count(QStringLiteral("play ") + piece), row.startsOnActivation ? 1 : 0);
        // The menu's activation plays nothing, so the count goes from 0 to 1 only when FormIni
        // runs.
        if (!row.startsOnActivation) {
            static_cast<FrmMenu*>(screen)->FormIni();  // the menu's own start
            EXPECT_EQ(count(QStringLiteral("play ") + piece), 1);
        }
        // The timer checks run only on screens that own a tmrBGM timer.
        auto* timer = screen->findChild<QTimer*>(QStringLiteral("tmrBGM"));
        if (timer) {
            EXPECT_TRUE(timer->isActive());
        }

        // A plain widget takes the activation away. The check is at least one stop, because stop
        // may be called more than once.
        QWidget other;
        activate(&other);
        EXPECT_GE(count(QStringLiteral("stop ") + piece), 1);
        if (timer) {
            EXPECT_FALSE(timer->isActive());
        }

        // The close is counted only after deferred deletions have been flushed.
        screens.unload(screen);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(count(QStringLiteral("close ") + piece), 1);
    }
}

}  // namespace
