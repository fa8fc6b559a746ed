// The SDL2_mixer back end on the dummy audio driver: what the mixer itself
// decides (a sound's end, a restart, the voice channel), with short files
// written by the test so it stays fast.
#include "Effects.h"
#include "MidiWriter.h"
#include "sound/SdlAudioBackend.h"
#include "sound/clsMCI.h"
#include "support/FakePorts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace quenor;
using SteadyClock = std::chrono::steady_clock;

namespace {

double secondsSince(SteadyClock::time_point t) {
    return std::chrono::duration<double>(SteadyClock::now() - t).count();
}

// Polls every 5 ms until the sound has stopped; seconds from `from`, or -1.
double waitUntilStopped(AudioBackend& audio, qint32 device, SteadyClock::time_point from, double limit = 6.0) {
    while (secondsSince(from) < limit) {
        if (audio.isStopped(device)) return secondsSince(from);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

class MixerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SdlAudioBackend audio;

    void SetUp() override { ASSERT_EQ(audio.waveOutDeviceCount(), 1) << "the dummy audio driver should open"; }

    QString tone(const QString& name, double seconds) {
        soundgen::Samples s(std::size_t(seconds * soundgen::kSampleRate));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = 0.3f * float(std::sin(2 * 3.14159265 * 440.0 * double(i) / soundgen::kSampleRate));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(soundgen::saveWav(path.toStdString(), s));
        return path;
    }

    // One note, then silence up to the end of the piece (120 beats a minute).
    QString piece(const QString& name, int beats) {
        soundgen::MidiFile f(480);
        soundgen::MidiTrack& t = f.addTrack();
        t.tempo(0, 120);
        t.program(0, 0, 0);
        t.note(0, std::uint32_t(beats * 480 - 120), 0, 72, 100);
        t.endAt(std::uint32_t(beats * 480));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(f.save(path.toStdString()));
        return path;
    }
};

TEST_F(MixerTest, OpensWaveAndMidiFilesButNothingElse) {
    EXPECT_NE(audio.open(tone(QStringLiteral("a.wav"), 0.1)), 0);
    EXPECT_NE(audio.open(piece(QStringLiteral("a.mid"), 2)), 0);
    EXPECT_EQ(audio.open(dir.filePath(QStringLiteral("missing.wav"))), 0);
    QFile text(dir.filePath(QStringLiteral("text.wav")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a sound");
    text.close();
    EXPECT_EQ(audio.open(text.fileName()), 0);
    // A piece is checked when it is opened, though it is loaded only to play.
    EXPECT_EQ(audio.open(dir.filePath(QStringLiteral("missing.mid"))), 0);
    ASSERT_TRUE(QFile::copy(text.fileName(), dir.filePath(QStringLiteral("text.mid"))));
    EXPECT_EQ(audio.open(dir.filePath(QStringLiteral("text.mid"))), 0);
}

TEST_F(MixerTest, AnEffectIsDecodedWhenItFirstPlaysAndOneNeverPlayedIsFreedOnClose) {
    // Twelve effects opened, half closed without ever playing: the sanitizer
    // run sees any chunk that is lost on the way.
    std::vector<qint32> ids;
    for (int i = 0; i < 12; ++i) {
        const qint32 id = audio.open(tone(QStringLiteral("e%1.wav").arg(i), 0.4));
        ASSERT_NE(id, 0);
        ids.push_back(id);
    }
    for (int i = 0; i < 12; i += 2) audio.close(ids[size_t(i)]);
    audio.play(ids[11]);
    EXPECT_FALSE(audio.isStopped(ids[11]));
    const qint32 again = audio.open(tone(QStringLiteral("again.wav"), 0.4));
    ASSERT_NE(again, 0);
    audio.play(again);
    EXPECT_FALSE(audio.isStopped(again)) << "plays beside the one still playing";
    EXPECT_FALSE(audio.isStopped(ids[11]));

    // The samples are read at the first play, not at the open: a file whose
    // header is right but whose data the mixer cannot take stays silent.
    const QString path = tone(QStringLiteral("spoilt.wav"), 0.4);
    const qint32 spoilt = audio.open(path);
    ASSERT_NE(spoilt, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("RIFF\x10\0\0\0WAVEjunkjunk", 20));
    file.close();
    for (int attempt = 0; attempt < 2; ++attempt) {
        audio.play(spoilt);
        EXPECT_TRUE(audio.isStopped(spoilt)) << "attempt " << attempt;
    }
}

TEST_F(MixerTest, AnEffectPlaysToItsEndAndAReplayStartsItFromTheBeginning) {
    const qint32 id = audio.open(tone(QStringLiteral("tick.wav"), 0.3));
    ASSERT_NE(id, 0);
    EXPECT_TRUE(audio.isStopped(id)) << "not played yet";

    const auto first = SteadyClock::now();
    audio.play(id);
    EXPECT_FALSE(audio.isStopped(id));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const auto replay = SteadyClock::now();
    audio.play(id);
    const double end = waitUntilStopped(audio, id, replay);
    ASSERT_GT(end, 0);
    // The whole 0.3 s is heard again after the replay, not just the rest.
    EXPECT_GE(end, 0.27);
    EXPECT_GE(secondsSince(first), 0.42);

    audio.play(id);
    audio.stop(id);
    EXPECT_TRUE(audio.isStopped(id)) << "a stop is immediate";
}

TEST_F(MixerTest, APieceCountsAsStoppedAtItsRealEndThoughTheSynthesizerStillRings) {
    const qint32 id = audio.open(piece(QStringLiteral("short.mid"), 1));  // 0.5 s
    ASSERT_NE(id, 0);
    // A piece is loaded when it first plays: it starts when play returns.
    audio.play(id);
    const auto start = SteadyClock::now();
    const double end = waitUntilStopped(audio, id, start);
    EXPECT_GE(end, 0.49);
    // FluidSynth alone would keep it "playing" for about 3 s more.
    EXPECT_LE(end, 0.65);

    // Another piece taking over the music stops the first one.
    const qint32 other = audio.open(piece(QStringLiteral("long.mid"), 8));
    audio.play(id);
    audio.play(other);
    EXPECT_TRUE(audio.isStopped(id));
    EXPECT_FALSE(audio.isStopped(other));
    audio.stop(other);
    EXPECT_TRUE(audio.isStopped(other));
    // Stopped pieces play again, each in turn, from the beginning.
    for (const qint32 piece : {other, id, other}) {
        audio.play(piece);
        EXPECT_FALSE(audio.isStopped(piece));
    }
    EXPECT_TRUE(audio.isStopped(id));
    audio.close(other);
    EXPECT_TRUE(audio.isStopped(other));
}

// Records when each play has started in the mixer.
class TimedBackend : public SdlAudioBackend {
public:
    void play(qint32 device) override {
        // The piece starts when play returns (its first play loads it).
        SdlAudioBackend::play(device);
        plays.push_back(SteadyClock::now());
    }
    std::vector<SteadyClock::time_point> plays;
};

TEST(MixerRepeat, ARepeatingPieceRestartsWithin100MsOfItsEndUnderThe100MsTimer) {
    QTemporaryDir dir;
    soundgen::MidiFile f(480);
    soundgen::MidiTrack& t = f.addTrack();
    t.tempo(0, 150);  // 0.4 s a beat
    t.note(0, 300, 0, 67, 100);
    t.endAt(480);
    const QString path = dir.filePath(QStringLiteral("loop.mid"));
    ASSERT_TRUE(f.save(path.toStdString()));

    test::FakePlatform fake;
    TimedBackend audio;
    platform().audio = &audio;
    {
        clsMCI music;
        music.setRepeatMode(true);
        ASSERT_TRUE(music.OpenFile(path));
        music.Play();
        // The screen's music timer: a repeat check every 100 ms.
        const auto start = SteadyClock::now();
        for (int tick = 1; tick <= 14; ++tick) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(100 * tick));
            music.PlayRepeat();
        }
    }
    platform().audio = &fake.audio;
    ASSERT_GE(audio.plays.size(), 3u) << "the piece should have looped at least twice in 1.4 s";
    for (std::size_t i = 1; i < audio.plays.size(); ++i) {
        const double gap = std::chrono::duration<double>(audio.plays[i] - audio.plays[i - 1]).count();
        SCOPED_TRACE(i);
        EXPECT_GE(gap, 0.4);
        // Within 100 ms of the end, plus a little for the test thread's wake-up.
        EXPECT_LE(gap, 0.4 + 0.1 + 0.03);
    }
}

TEST_F(MixerTest, TheVoiceHasItsOwnChannelAndIsRefusedWhileOneStillPlays) {
    const QString voice = tone(QStringLiteral("qWav0.wav"), 0.3);
    const qint32 effect = audio.open(tone(QStringLiteral("SE3Key.wav"), 1.0));
    audio.play(effect);

    const auto start = SteadyClock::now();
    ASSERT_TRUE(audio.playVoice(voice));
    EXPECT_FALSE(audio.playVoice(voice)) << "busy: refused, not queued";
    EXPECT_FALSE(audio.isStopped(effect)) << "the voice does not take the effect's channel";
    audio.play(effect);  // nor does an effect cut the voice
    EXPECT_FALSE(audio.playVoice(voice));

    // Once the voice has ended a new one is accepted.
    bool accepted = false;
    while (!accepted && secondsSince(start) < 3.0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        accepted = audio.playVoice(voice);
    }
    EXPECT_TRUE(accepted);
    EXPECT_GE(secondsSince(start), 0.28);
    EXPECT_FALSE(audio.playVoice(dir.filePath(QStringLiteral("missing.wav"))));
}

TEST_F(MixerTest, ScreensLoadedOverAndOverNeverRunOutOfChannels) {
    const QString click = tone(QStringLiteral("click.wav"), 0.05);
    // Screens that are loaded again and again open and close their effects.
    for (int load = 0; load < 150; ++load) {
        const qint32 id = audio.open(click);
        ASSERT_NE(id, 0) << "load " << load;
        audio.close(id);
    }
    // Many players open at once each keep a channel of their own.
    std::vector<qint32> ids;
    for (int i = 0; i < 70; ++i) ids.push_back(audio.open(click));
    for (qint32 id : ids) ASSERT_NE(id, 0);
    audio.play(ids.front());
    audio.play(ids.back());
    EXPECT_FALSE(audio.isStopped(ids.front()));
    EXPECT_FALSE(audio.isStopped(ids.back()));
    for (qint32 id : ids) audio.close(id);
    EXPECT_TRUE(audio.isStopped(ids.front())) << "a closed device is silent";
}

}  // namespace
