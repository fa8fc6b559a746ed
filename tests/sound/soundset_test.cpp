// The sound sets: the settings gate, the failed open, the stop-before-play
// order, the pauses and the clearing order, on the recording audio fake.
#include "sound/SoundSet.h"
#include "core/GlobalState.h"
#include "support/FakePorts.h"

#include <QStringList>

#include <memory>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// Each test gets a fake platform rooted at "/prog", whose audio port records every open, play,
// stop and close by file name and whose sleep port records every pause. SetUp switches the device,
// music and effects back on because these are process-wide globals and the failed-open test
// switches all three off.
class SoundSetTest : public ::testing::Test {
protected:
    test::FakePlatform fake{QStringLiteral("/prog")};

    void SetUp() override {
        gbSoundDevice = true;
        gbBgmOn = true;
        gbSeOn = true;
    }

    // Registers new players under the keys; returns the set's own players.
    void addAll(SoundSet& set, const QStringList& keys) {
        for (const QString& key : keys) gzAddSound(set, std::make_shared<clsMCI>(), key);
    }
    // Returns only the call names recorded since the last mark(), so an assertion ignores the
    // opens and plays done while building the set; with 5 calls recorded and a mark at 3, it
    // returns the last 2.
    QStringList callsSinceNow() {
        const QStringList all = fake.audio.callsNamed();
        return all.mid(mark_);
    }
    void mark() { mark_ = fake.audio.calls.size(); }

private:
    // Starts at 0, so before any mark() every recorded call counts as new.
    qsizetype mark_ = 0;
};

// With a device present, registering a player opens it at once with the program folder plus
// "/SOUND/" plus the key as its file, and leaves repeat mode off.
TEST_F(SoundSetTest, OpensEachFileFromTheSoundFolderWhenADeviceExists) {
    SoundSet set;
    auto player = std::make_shared<clsMCI>();
    gzAddSound(set, player, QStringLiteral("SE1Click.wav"));
    EXPECT_EQ(set.count(), 1);
    EXPECT_EQ(set.find(QStringLiteral("SE1Click.wav")), player.get());
    EXPECT_TRUE(player->isOpen());
    EXPECT_EQ(player->FileName(), QStringLiteral("/prog/SOUND/SE1Click.wav"));
    EXPECT_FALSE(player->RepeatMode());
}

// Effects are gated by the effects switch; flag SoundMusic and also flag 1 are gated by the music
// switch. A pause is expected only when the sound plays and the pause is positive: the first case
// gives {500}, the music case with 0 gives {}, and a gated effect gives {} even with 500.
TEST_F(SoundSetTest, PlaysOnlyWhatTheMatchingSettingAllows) {
    struct Case {
        const char* rule;
        bool bgmOn, seOn;
        qint16 flag;
        const char* key;
        qint32 sleep;
        bool plays;
    };
    const Case cases[] = {
        {"an effect with effects on plays and pauses", false, true, SoundEffect, "SE1Click.wav", 500, true},
        {"an effect with effects off neither plays nor pauses", true, false, SoundEffect, "SE1Click.wav", 500, false},
        {"music with music on plays", true, false, SoundMusic, "BGM11.mid", 0, true},
        {"music with music off plays nothing", false, true, SoundMusic, "BGM11.mid", 0, false},
        {"any flag other than 0 counts as music", true, false, 1, "BGM11.mid", 300, true},
        {"any flag other than 0 is gated by the music setting", false, true, 1, "BGM11.mid", 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // A fresh set per case, cleared at the end, so no player from an earlier case is stopped
        // or played here.
        SoundSet set;
        addAll(set, {QStringLiteral("SE1Click.wav"), QStringLiteral("BGM11.mid")});
        gbBgmOn = c.bgmOn;
        gbSeOn = c.seOn;
        // The fake outlives the loop, so pauses are emptied per case; calls are separated by
        // mark() instead.
        fake.sleep.pauses.clear();
        mark();
        gzPlaySound(set, QString::fromLatin1(c.key), c.sleep, c.flag);
        const bool played = callsSinceNow().contains(QStringLiteral("play ") + QString::fromLatin1(c.key));
        EXPECT_EQ(played, c.plays);
        EXPECT_EQ(test::asVector(fake.sleep.pauses),
                  test::asVector(c.plays && c.sleep > 0 ? QList<qint32>{c.sleep} : QList<qint32>{}));
        // A gated sound makes no call at all, not even the stops that precede a play.
        if (!c.plays) {
            EXPECT_TRUE(callsSinceNow().isEmpty());
        }

        // The repeat check passes the same gate and stops nothing.
        fake.audio.playing.clear();
        set.find(QString::fromLatin1(c.key))->setRepeatMode(true);
        mark();
        gzPlayRepeat(set, QString::fromLatin1(c.key), c.flag);
        EXPECT_EQ(callsSinceNow(),
                  c.plays ? QStringList{QStringLiteral("play ") + QString::fromLatin1(c.key)} : QStringList{});
        gbSeOn = gbBgmOn = true;
        gzClearSounds(set);
    }
}

// Every member of the set is stopped in the order it was added, the idle ones and the one about to
// play included, and only then is the chosen sound played; gzStopSounds gives the same four stops
// without a play.
TEST_F(SoundSetTest, StopsEverySoundOfTheSetInOrderBeforePlaying) {
    SoundSet set;
    addAll(set, {QStringLiteral("SE2Click.wav"), QStringLiteral("SE2Level.wav"), QStringLiteral("SE2Go.wav"),
                 QStringLiteral("SE2Tori.wav")});
    gzPlaySound(set, QStringLiteral("SE2Level.wav"), 0, SoundEffect);
    mark();
    // The level sound is still sounding: the next effect stops it first.
    gzPlaySound(set, QStringLiteral("SE2Go.wav"), 0, SoundEffect);
    EXPECT_EQ(callsSinceNow(), (QStringList{"stop SE2Click.wav", "stop SE2Level.wav", "stop SE2Go.wav",
                                            "stop SE2Tori.wav", "play SE2Go.wav"}));
    EXPECT_TRUE(fake.sleep.pauses.isEmpty());
    mark();
    gzStopSounds(set);
    EXPECT_EQ(callsSinceNow(),
              (QStringList{"stop SE2Click.wav", "stop SE2Level.wav", "stop SE2Go.wav", "stop SE2Tori.wav"}));
}

// Four plays of the same effect: 500 and 300 are recorded, while 0 and -1 leave no pause.
TEST_F(SoundSetTest, PausesThroughTheSleepPortOnlyForAPositivePause) {
    SoundSet set;
    addAll(set, {QStringLiteral("SE5Click.wav")});
    for (qint32 pause : {500, 300, 0, -1}) gzPlaySound(set, QStringLiteral("SE5Click.wav"), pause, SoundEffect);
    EXPECT_EQ(fake.sleep.pauses, (QList<qint32>{500, 300}));
}

// Unknown keys and an empty set produce no call and no pause, and the click started before the
// mark keeps sounding.
TEST_F(SoundSetTest, AKeyOutsideTheSetDoesNothingAtAll) {
    SoundSet set;
    addAll(set, {QStringLiteral("SE4Click.wav")});
    gzPlaySound(set, QStringLiteral("SE4Click.wav"), 0, SoundEffect);
    mark();
    gzPlaySound(set, QStringLiteral("SE9Click.wav"), 500, SoundEffect);
    gzPlayRepeat(set, QStringLiteral("BGM41.mid"), SoundMusic);
    SoundSet empty;
    gzPlaySound(empty, QStringLiteral("SE4Click.wav"), 500, SoundEffect);
    gzStopSounds(empty);
    gzClearSounds(empty);
    EXPECT_TRUE(callsSinceNow().isEmpty());
    EXPECT_TRUE(fake.sleep.pauses.isEmpty());
    EXPECT_TRUE(fake.audio.playing.contains(1));  // the click was not stopped
}

// The music file opens, the effect file fails, and from then on the device, music and effects
// switches are off while the unrelated gbQModeOn stays on. The second effect is registered but
// never opened, and the later set opens nothing.
TEST_F(SoundSetTest, TheFirstFileThatFailsToOpenSilencesEverythingForTheRestOfTheRun) {
    fake.audio.missing << QStringLiteral("SE1Click.wav");
    gbQModeOn = true;
    SoundSet music, effects;
    addAll(music, {QStringLiteral("BGM11.mid")});
    addAll(effects, {QStringLiteral("SE1Click.wav"), QStringLiteral("SE2Click.wav")});
    EXPECT_FALSE(gbSoundDevice);
    EXPECT_FALSE(gbBgmOn);
    EXPECT_FALSE(gbSeOn);
    EXPECT_TRUE(gbQModeOn);
    // Every player stays registered; the one after the failure is never opened.
    EXPECT_EQ(effects.count(), 2);
    EXPECT_FALSE(effects.find(QStringLiteral("SE2Click.wav"))->isOpen());
    EXPECT_EQ(fake.audio.callsNamed(), (QStringList{"open BGM11.mid", "open SE1Click.wav"}));

    mark();
    gzPlaySound(music, QStringLiteral("BGM11.mid"), 0, SoundMusic);
    gzPlayRepeat(music, QStringLiteral("BGM11.mid"), SoundMusic);
    // Unlike the no-device test, the 500 pause is not recorded here, since effects are now
    // switched off and the gate comes before the pause.
    gzPlaySound(effects, QStringLiteral("SE2Click.wav"), 500, SoundEffect);
    SoundSet later;
    addAll(later, {QStringLiteral("SE3Key.wav")});
    gzPlaySound(later, QStringLiteral("SE3Key.wav"), 0, SoundEffect);
    EXPECT_TRUE(callsSinceNow().isEmpty());
    EXPECT_TRUE(fake.sleep.pauses.isEmpty());
}

// Without a device, players are registered but never opened, and the switches stay on; the effect
// therefore passes the gate and its 500 pause is recorded though no call reaches the audio port.
TEST_F(SoundSetTest, WithoutADeviceNoFileIsOpenedAndNothingPlays) {
    gbSoundDevice = false;
    SoundSet set;
    addAll(set, {QStringLiteral("SE3Click.wav"), QStringLiteral("BGM31.mid")});
    gzPlaySound(set, QStringLiteral("SE3Click.wav"), 500, SoundEffect);
    gzStopSounds(set);
    EXPECT_EQ(set.count(), 2);
    EXPECT_TRUE(fake.audio.calls.isEmpty());
    // The settings are left alone: only a failed open switches them off.
    EXPECT_TRUE(gbSeOn && gbBgmOn);
    EXPECT_EQ(fake.sleep.pauses, QList<qint32>{500});
}

// Clearing lets go of the set's players from the last added to the first; a player closes when its
// last holder lets go. Added NGi0, Click, Key, NG gives closes Key, Click, NGi0, and NG closes
// only when the test resets its own pointer.
TEST_F(SoundSetTest, ClearingRemovesFromTheLastToTheFirstAndReleasesThePlayers) {
    SoundSet set;
    addAll(set, {QStringLiteral("SE3NGi0.wav"), QStringLiteral("SE3Click.wav"), QStringLiteral("SE3Key.wav")});
    auto kept = std::make_shared<clsMCI>();
    gzAddSound(set, kept, QStringLiteral("SE3NG.wav"));
    mark();
    gzClearSounds(set);
    EXPECT_EQ(set.count(), 0);
    // The screen still holds the last player: it closes only when let go.
    EXPECT_EQ(callsSinceNow(), (QStringList{"close SE3Key.wav", "close SE3Click.wav", "close SE3NGi0.wav"}));
    kept.reset();
    EXPECT_EQ(callsSinceNow().last(), QStringLiteral("close SE3NG.wav"));
}

// A voice starts when none is busy; while one is busy the call is still recorded but refused, and
// with no audio port it is refused outright. The port is put back so the fixture ends as it began.
TEST_F(SoundSetTest, TheVoiceIsPlayedFromTheSoundFolderAndRefusedWhileOneStillPlays) {
    EXPECT_TRUE(gbPlayVoice(QStringLiteral("qWav3.wav")));
    fake.audio.voiceBusy = true;
    EXPECT_FALSE(gbPlayVoice(QStringLiteral("qWav4.wav")));
    EXPECT_EQ(fake.audio.calls, (QStringList{"voice qWav3.wav", "voice qWav4.wav"}));
    platform().audio = nullptr;
    EXPECT_FALSE(gbPlayVoice(QStringLiteral("qWav5.wav")));
    platform().audio = &fake.audio;
}

}  // namespace
