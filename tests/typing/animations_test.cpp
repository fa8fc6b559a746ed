/*
 * Tests the typing screen's animation helpers (Fuse, Kael, LevelCharacter and mzTimeOutShow)
 * against a FakePlatform. The fake supplies scripted random values, records pauses and records
 * audio calls.
 */
#include "core/GlobalState.h"
#include "sound/SoundSet.h"
#include "support/FakePorts.h"
#include "typing/TypeAnimations.h"

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// The whole seconds at which each of the ten fuse images lights.
QList<int> lightingSeconds(qint16 limit) {
    Fuse fuse;
    fuse.reset(0);
    QList<int> seconds;
    // Running one second past the limit shows that no image lights after the tenth.
    for (qint16 elapsed = 0; elapsed <= limit + 1; ++elapsed) {
        // Many ticks per second: at most one image per tick, so the list
        // shows when each image first became due.
        for (int tick = 0; tick < 10; ++tick)
            if (fuse.mzBombTick(limit, elapsed) >= 0) seconds << elapsed;
    }
    return seconds;
}

TEST(Fuse, ImagesLightAsTheTenthsOfTheLimitPass) {
    EXPECT_EQ(lightingSeconds(100), (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    // With limit 15 a tenth is 1.5 s, so image k lights at the first whole second at or after
    // 1.5k: 2, 3, 5, 6, 8, and so on up to 15.
    EXPECT_EQ(lightingSeconds(15), (QList<int>{2, 3, 5, 6, 8, 9, 11, 12, 14, 15}));
}

TEST(Fuse, AtMostOneImageLightsPerTickAndTheCountStopsAtTen) {
    Fuse fuse;
    fuse.reset(0);
    // Even when every image is already due, each call lights only the next one: 0, then 1.
    EXPECT_EQ(fuse.mzBombTick(10, 10), 0);
    EXPECT_EQ(fuse.mzBombTick(10, 10), 1);
    for (int i = 0; i < 20; ++i) fuse.mzBombTick(10, 10);
    EXPECT_EQ(fuse.count(), 10);
    // Once all ten are lit, later calls return -1.
    EXPECT_EQ(fuse.mzBombTick(10, 11), -1);
    // With all ten lit, the pieces show pictures 3, 4 and 5, the same ones reset(3) gives.
    EXPECT_EQ(fuse.picture(0), 3);
    EXPECT_EQ(fuse.picture(5), 4);
    EXPECT_EQ(fuse.picture(9), 5);
}

TEST(Fuse, ALimitOfZeroCountsAsBurntWithoutDividingByZero) {
    Fuse fuse;
    fuse.reset(1);
    // With a limit of zero, the first tick lights image 0 at once.
    EXPECT_EQ(fuse.mzBombTick(0, 0), 0);
    EXPECT_EQ(fuse.count(), 1);
}

TEST(Fuse, ResetShowsUnlitPiecesAndTheLessonFuseLit) {
    Fuse fuse;
    fuse.reset(2);
    EXPECT_EQ(fuse.picture(0), 0);
    EXPECT_EQ(fuse.picture(4), 1);
    EXPECT_EQ(fuse.picture(9), 2);
    fuse.reset(3);
    EXPECT_EQ(fuse.picture(0), 3);
    EXPECT_EQ(fuse.picture(4), 4);
    EXPECT_EQ(fuse.picture(9), 5);
    EXPECT_EQ(fuse.count(), 0);
}

TEST(Kael, AWrongKeyShowsForFiveTicksThenIdlePicturesFollow) {
    test::FakePlatform fake;
    Kael kael;
    EXPECT_EQ(kael.mzKaelSet(0), QStringLiteral("KLS0"));
    // The first tick after the reset replaces the neutral picture at once.
    fake.random.values = {0.5f, 0.3f};  // idle picture 2, then 3 ticks
    EXPECT_EQ(kael.mzKaelSet(9), QStringLiteral("KLA2"));
    EXPECT_EQ(kael.countdown(), 3);
    // mzKaelSet(1) gives KLS1 and a five-tick countdown, replacing the idle picture before its
    // three ticks ran out.
    EXPECT_EQ(kael.mzKaelSet(1), QStringLiteral("KLS1"));
    EXPECT_EQ(kael.countdown(), 5);
    // Four more calls return nothing; the fifth, on the next line, brings an idle picture.
    for (int tick = 0; tick < 4; ++tick) EXPECT_TRUE(kael.mzKaelSet(9).isEmpty()) << tick;
    fake.random.values = {0.0f, 0.0f, 0.0f, 0.0f};  // idle picture 0; a drawn 0 still gives one tick
    EXPECT_EQ(kael.mzKaelSet(9), QStringLiteral("KLA0"));
    EXPECT_EQ(kael.mzKaelSet(9), QStringLiteral("KLA0"));
    // During the one-tick idle picture, an argument of 7 returns nothing, while 3 at once gives
    // KLS3.
    EXPECT_TRUE(kael.mzKaelSet(7).isEmpty());
    EXPECT_EQ(kael.mzKaelSet(3), QStringLiteral("KLS3"));
}

TEST(LevelCharacter, CyclesThroughFiveFramesOnePerKey) {
    LevelCharacter lvc;
    lvc.reset();
    QList<int> frames;
    // Seven calls wrap around after frame 4.
    for (int i = 0; i < 7; ++i) frames << lvc.mzLvcNext();
    EXPECT_EQ(frames, (QList<int>{0, 1, 2, 3, 4, 0, 1}));
}

TEST(TimeOutShow, ThreeFramesWithTheirSoundsThenOneMoreSecond) {
    test::FakePlatform fake;
    gbSoundDevice = true;
    gbSeOn = true;
    SoundSet effects;
    for (const char* key : {"SE3Bom0.wav", "SE3Bom1.wav", "SE3Bom2.wav"})
        gzAddSound(effects, std::make_shared<clsMCI>(), QString::fromLatin1(key));
    // The log is cleared after registering the sounds, so only calls made by the show remain.
    fake.audio.calls.clear();
    QStringList events;
    // Waits go into the same list as frames and sounds, so the order in which they happen can be
    // checked.
    fake.sleep.onSleep = [&](qint32 ms) { events << QStringLiteral("wait %1").arg(ms); };
    mzTimeOutShow(effects, [&](int frame) {
        events << QStringLiteral("TOUT%1").arg(frame);
        // Reading the last play inside the frame callback shows that the frame's sound has already
        // started when the frame is drawn.
        const QStringList played = fake.audio.callsNamed().filter(QStringLiteral("play"));
        events << played.last();
    });
    // After the third frame's wait comes one extra 1000 ms wait, so the show ends with two waits
    // in a row.
    EXPECT_EQ(events, (QStringList{"TOUT0", "play SE3Bom0.wav", "wait 1000", "TOUT1", "play SE3Bom1.wav", "wait 1000",
                                   "TOUT2", "play SE3Bom2.wav", "wait 1000", "wait 1000"}));
}

}  // namespace
