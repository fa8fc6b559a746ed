// The sound player's rules, on the recording audio fake.
#include "core/AppError.h"
#include "sound/clsMCI.h"
#include "support/FakePorts.h"

#include <QStringList>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// Paths under /prog; the fake audio reports and matches files by their name alone.
const QString kEffect = QStringLiteral("/prog/SOUND/SE3Key.wav");
const QString kMusic = QStringLiteral("/prog/SOUND/BGM31.mid");

// Each case acts on a fresh player, then releases it; the calls include the
// close that the release sends.
TEST(SoundPlayer, FollowsItsOpenPlayStopRepeatAndReleaseRules) {
    // act drives a fresh player and may adjust the fake. calls is the exact sequence expected,
    // including the close sent on release.
    struct Case {
        const char* rule;
        std::function<void(clsMCI&, test::FakeAudio&)> act;
        QStringList calls;  // device numbers shown as file names
    };
    const Case cases[] = {
        {"a missing file only fails the open; the player then ignores every call",
         [](clsMCI& p, test::FakeAudio& a) {
             // A name in missing makes the fake's open of that file fail.
             a.missing << QStringLiteral("SE3Key.wav");
             EXPECT_FALSE(p.OpenFile(kEffect));
             EXPECT_FALSE(p.isOpen());
             // The path is kept even though the open failed, while every later call sends nothing.
             EXPECT_EQ(p.FileName(), kEffect);
             p.Play();
             p.Pause();
             p.StopPlay();
             p.setRepeatMode(true);
             p.PlayRepeat();
         },
         {"open SE3Key.wav"}},
        {"playing twice restarts the sound each time",
         [](clsMCI& p, test::FakeAudio&) {
             EXPECT_TRUE(p.OpenFile(kEffect));
             EXPECT_TRUE(p.isOpen());
             p.Play();
             p.Play();
         },
         {"open SE3Key.wav", "play SE3Key.wav", "play SE3Key.wav", "close SE3Key.wav"}},
        {"a sound that is not repeating is never restarted",
         [](clsMCI& p, test::FakeAudio&) {
             // Without repeat mode PlayRepeat sends nothing after the stop.
             p.OpenFile(kMusic);
             p.Play();
             p.StopPlay();
             p.PlayRepeat();
         },
         {"open BGM31.mid", "play BGM31.mid", "stop BGM31.mid", "close BGM31.mid"}},
        {"a repeating player without a file sends nothing, also when released",
         [](clsMCI& p, test::FakeAudio&) {
             // With no file open, Play and Pause send nothing, and release sends no close.
             p.setRepeatMode(true);
             p.PlayRepeat();
             p.Play();
             p.Pause();
         },
         {}},
        {"a repeating sound restarts right after a stop",
         [](clsMCI& p, test::FakeAudio&) {
             p.setRepeatMode(true);
             p.OpenFile(kMusic);
             p.Play();
             p.StopPlay();
             p.PlayRepeat();
         },
         {"open BGM31.mid", "play BGM31.mid", "stop BGM31.mid", "play BGM31.mid", "close BGM31.mid"}},
        {"a repeating sound is left alone while it plays and restarted at its end",
         [](clsMCI& p, test::FakeAudio& a) {
             // Two checks while the piece plays send nothing. Ending device 1, the one opened
             // here, lets the next check play again, and the check after that sees it playing.
             p.setRepeatMode(true);
             EXPECT_TRUE(p.RepeatMode());
             p.OpenFile(kMusic);
             p.Play();
             p.PlayRepeat();
             p.PlayRepeat();
             a.finish(1);
             p.PlayRepeat();
             p.PlayRepeat();
         },
         {"open BGM31.mid", "play BGM31.mid", "play BGM31.mid", "close BGM31.mid"}},
        {"a repeating sound that was never played counts as stopped",
         [](clsMCI& p, test::FakeAudio&) {
             // Never played, the piece counts as stopped, so the first check plays it.
             p.setRepeatMode(true);
             p.OpenFile(kMusic);
             p.PlayRepeat();
         },
         {"open BGM31.mid", "play BGM31.mid", "close BGM31.mid"}},
        {"opening another file closes the first one before opening",
         [](clsMCI& p, test::FakeAudio&) {
             p.OpenFile(kEffect);
             p.OpenFile(kMusic);
             EXPECT_EQ(p.FileName(), kMusic);
         },
         {"open SE3Key.wav", "close SE3Key.wav", "open BGM31.mid", "close BGM31.mid"}},
        {"a failed second open leaves the player closed",
         [](clsMCI& p, test::FakeAudio& a) {
             // The first file is closed before the failing open, so release has nothing left to
             // close and Play sends nothing.
             a.missing << QStringLiteral("BGM31.mid");
             p.OpenFile(kEffect);
             EXPECT_FALSE(p.OpenFile(kMusic));
             EXPECT_FALSE(p.isOpen());
             p.Play();
         },
         {"open SE3Key.wav", "close SE3Key.wav", "open BGM31.mid"}},
        {"pause stops an open sound",
         [](clsMCI& p, test::FakeAudio&) {
             p.OpenFile(kEffect);
             p.Play();
             // Pause is sent to the audio system as a stop.
             p.Pause();
         },
         {"open SE3Key.wav", "play SE3Key.wav", "stop SE3Key.wav", "close SE3Key.wav"}},
        {"a closed player closes nothing more",
         [](clsMCI& p, test::FakeAudio&) {
             p.OpenFile(kEffect);
             p.CloseFile();
             // The second close finds nothing open and sends nothing.
             p.CloseFile();
             EXPECT_FALSE(p.isOpen());
         },
         {"open SE3Key.wav", "close SE3Key.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // A new fake for each case, so recorded calls and boxes never carry over.
        test::FakePlatform fake;
        {
            // The inner scope destroys the player before the calls are read, so its release close
            // is recorded.
            clsMCI player;
            EXPECT_FALSE(player.RepeatMode());
            EXPECT_TRUE(player.FileName().isEmpty());
            c.act(player, fake.audio);
        }
        EXPECT_EQ(fake.audio.callsNamed(), c.calls);
        // None of these rules shows a message box.
        EXPECT_TRUE(fake.messages.shown.isEmpty());
    }
}

// Without an audio system every call but the repeat check is trapped by its
// own method and reported in a box titled with the method's name.
TEST(SoundPlayer, ReportsAMissingAudioSystemInABoxNamedAfterTheMethod) {
    struct Case {
        const char* method;
        // opened decides whether a file is open before the audio system is removed.
        bool opened;  // the player had opened a file before the audio system went away
        std::function<void(clsMCI&)> call;
    };
    const Case cases[] = {
        {"OpenFile", false, [](clsMCI& p) { EXPECT_FALSE(p.OpenFile(kEffect)); }},
        {"Play", true, [](clsMCI& p) { p.Play(); }},
        {"StopPlay", true, [](clsMCI& p) { p.StopPlay(); }},
        // The stop is sent without looking at the device, so even a player
        // that never opened a file reaches the audio system.
        {"StopPlay", false, [](clsMCI& p) { p.StopPlay(); }},
        {"Pause", true, [](clsMCI& p) { p.Pause(); }},
        {"CloseFile", true, [](clsMCI& p) { p.CloseFile(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + (c.opened ? " (open)" : " (closed)"));
        test::FakePlatform fake;
        clsMCI player;
        if (c.opened) {
            // The open happens while audio is still present, so the tested call reaches its device
            // path.
            ASSERT_TRUE(player.OpenFile(kEffect));
        }
        // A null audio pointer stands for no audio system.
        platform().audio = nullptr;
        c.call(player);
        // Exactly one box: titled with the method's name, prompt beginning "Error: 48. " plus
        // further text, and an Ok button.
        ASSERT_EQ(fake.messages.shown.size(), 1);
        const auto& box = fake.messages.shown.first();
        EXPECT_EQ(box.title, QString::fromLatin1(c.method));
        EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("Error: 48. "))) << box.prompt.toStdString();
        EXPECT_GT(box.prompt.size(), QStringLiteral("Error: 48. ").size());
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        // Restored before the player is destroyed (it was declared after the fake), so its release
        // close goes to the fake.
        platform().audio = &fake.audio;
    }
}

TEST(SoundPlayer, LeavesAFailureOfTheRepeatCheckToItsCaller) {
    test::FakePlatform fake;
    clsMCI player;
    player.setRepeatMode(true);
    ASSERT_TRUE(player.OpenFile(kMusic));
    platform().audio = nullptr;
    // The repeat check throws AppError to its caller instead of showing a box.
    EXPECT_THROW(player.PlayRepeat(), AppError);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    // Restored so the player's release reaches the fake and not a null pointer.
    platform().audio = &fake.audio;
}

TEST(SoundPlayer, KeepsTheOldFileNameWhenTheOpenItselfFails) {
    test::FakePlatform fake;
    clsMCI player;
    ASSERT_TRUE(player.OpenFile(kEffect));
    platform().audio = nullptr;
    // The old file is closed first, then the new open fails, so the player ends up closed.
    EXPECT_FALSE(player.OpenFile(kMusic));
    // The name stays the earlier path, since the failed open never took the new one.
    EXPECT_EQ(player.FileName(), kEffect);
    EXPECT_FALSE(player.isOpen());
    platform().audio = &fake.audio;
}

}  // namespace
