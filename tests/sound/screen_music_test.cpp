// The music rule the screens share, for each kind of screen: the usual one
// (music on activation, its own 100 ms tick), the menu (music from its own
// start) and the typing screen (the run's tick repeats the piece).
#include "sound/ScreenMusic.h"

#include "core/GlobalState.h"
#include "support/FakePorts.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

class ScreenMusicTest : public ::testing::Test {
protected:
    // The fake platform is rooted at /prog. owner is the parent object passed to each ScreenMusic.
    test::FakePlatform fake{QStringLiteral("/prog")};
    QObject owner;

    void SetUp() override {
        gbSoundDevice = true;
        gbBgmOn = true;
        gbSeOn = true;
    }
    // Counts entries equal to the whole call text, e.g. "play BGM11.mid".
    int count(const QString& call) const { return int(fake.audio.callsNamed().count(call)); }
    // The piece has played to its end.
    void finishAll() {
        // Ends every device the fake reports as playing, so the next tick sees the piece as
        // stopped.
        for (qint32 device : fake.audio.playing.values()) fake.audio.finish(device);
    }
};

// The usual screen takes the default options, the menu turns off start on activation, and the
// typing screen turns off its own timer, so the test calls tick itself.
const struct Kind {
    const char* name;
    ScreenMusic::Options options;
} kinds[] = {
    {"usual screen", {}},
    {"menu", {.startOnActivation = false}},
    {"typing screen", {.ownTimer = false}},
};

TEST_F(ScreenMusicTest, ActivationPlaysThePieceUnlessTheScreenStartsItItself) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // The fake is shared by all kinds in the loop, so its calls are cleared for each one.
        fake.audio.calls.clear();
        ScreenMusic music(&owner, QStringLiteral("BGM11.mid"), kind.options);
        music.load();
        EXPECT_EQ(count(QStringLiteral("open BGM11.mid")), 1);
        music.activated();
        EXPECT_EQ(count(QStringLiteral("play BGM11.mid")), kind.options.startOnActivation ? 1 : 0);
        if (music.timer()) {
            // The timer runs after activation only for kinds that start on activation; the menu's
            // stays idle.
            EXPECT_EQ(music.timer()->isActive(), kind.options.startOnActivation);
        }
        music.play();  // the screen's own start
        // For kinds that played on activation this is the second play; for the menu it is the
        // first.
        EXPECT_EQ(count(QStringLiteral("play BGM11.mid")), kind.options.startOnActivation ? 2 : 1);
        music.deactivated();
        EXPECT_GE(count(QStringLiteral("stop BGM11.mid")), 1);
        if (music.timer()) {
            EXPECT_FALSE(music.timer()->isActive());
        }
        music.unload();
        EXPECT_EQ(count(QStringLiteral("close BGM11.mid")), 1);
    }
}

TEST_F(ScreenMusicTest, EachTickStartsThePieceAgainOnlyOnceItHasEnded) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        fake.audio.calls.clear();
        ScreenMusic music(&owner, QStringLiteral("BGM21.mid"), kind.options);
        music.load();
        music.play();
        // A timer exists exactly when ownTimer is set.
        ASSERT_EQ(music.timer() != nullptr, kind.options.ownTimer);
        if (music.timer()) {
            EXPECT_TRUE(music.timer()->isActive());
            EXPECT_EQ(music.timer()->interval(), 100);
            EXPECT_EQ(music.timer()->objectName(), QStringLiteral("tmrBGM"));
        }
        const auto tick = [&] {
            if (music.timer()) {
                // Emits the timer's timeout at once instead of waiting 100 ms.
                QMetaObject::invokeMethod(music.timer(), "timeout");
            } else {
                music.tick();  // the run's own tick
            }
        };
        tick();
        // One play so far, because the piece still plays and the tick leaves it alone.
        EXPECT_EQ(count(QStringLiteral("play BGM21.mid")), 1);  // still playing
        finishAll();
        tick();
        EXPECT_EQ(count(QStringLiteral("play BGM21.mid")), 2);
        music.unload();
    }
}

TEST_F(ScreenMusicTest, MusicSwitchedOffInTheSettingsStaysSilent) {
    gbBgmOn = false;
    ScreenMusic music(&owner, QStringLiteral("BGM41.mid"));
    music.load();
    music.activated();
    finishAll();
    // Default options, so the screen's own timer exists to be fired.
    QMetaObject::invokeMethod(music.timer(), "timeout");
    EXPECT_EQ(count(QStringLiteral("play BGM41.mid")), 0);
}

TEST_F(ScreenMusicTest, UnloadingReleasesThePlayerAndAFreshLoadOpensItAgain) {
    ScreenMusic music(&owner, QStringLiteral("BGM31.mid"), {.ownTimer = false});
    music.load();
    music.unload();
    music.load();
    // Unload sends a close, and the next load opens the file again.
    EXPECT_EQ(fake.audio.callsNamed(), (QStringList{QStringLiteral("open BGM31.mid"), QStringLiteral("close BGM31.mid"),
                                                    QStringLiteral("open BGM31.mid")}));
    music.activated();
    EXPECT_EQ(count(QStringLiteral("play BGM31.mid")), 1);
}

}  // namespace
