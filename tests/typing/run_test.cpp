/*
 * Drives a TypeRun through whole runs. A fixture supplies a fixed problem and time limit through
 * ProblemSource callbacks, a RecordingView logs what the run asks the screen to do, and a fake
 * platform stands in for the key clock, wall clock, sleeps, audio, random values and message
 * boxes. Each test arms a run with mzMondaiSet, feeds keys through Form_KeyPress and timer ticks
 * through tmrInterval_Timer, and checks the stored T30_成績 row, the stored key counts, the sounds,
 * the pauses and the view calls. Globals such as giMondai, gbWeakKeys and gbQModeOn are set before
 * mzMondaiSet to choose the genre and options.
 */
#include "typing/TypeRun.h"

#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/KeyRecords.h"
#include "core/Lookup.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// Records what the run asks the screen to show.
class RecordingView : public TypeRunView {
public:
    // Calls without arguments are only counted. Calls with arguments, or whose order matters, are
    // appended to lists.
    void textChanged() override { ++texts; }
    void keyboardChanged() override { ++keyboards; }
    void fuseChanged() override { ++fuses; }
    void kaelChanged(const QString& picture) override { kael << picture; }
    void levelCharacterChanged(int frame) override { frames << frame; }
    void setTimerEnabled(bool on) override { timer << on; }
    void timeOutBegin() override { events << QStringLiteral("timeOutBegin"); }
    void timeOutFrame(int n) override { events << QStringLiteral("TOUT%1").arg(n); }
    void repaintNow() override { events << QStringLiteral("repaint"); }
    void keyShown() override { ++shownKeys; }
    void runFinished(bool lesson) override { events << (lesson ? QStringLiteral("menu") : QStringLiteral("result")); }

    int texts = 0, keyboards = 0, fuses = 0, shownKeys = 0;
    QStringList kael, events;
    QList<int> frames;
    QList<bool> timer;
};

class TypingRun : public ::testing::Test {
protected:
    test::TempProgramFolder folder;
    test::FakePlatform fake{folder.path()};
    RecordingView view;
    // "ab cd" has 5 characters and 2 words; limit is in seconds of wall-clock time.
    QString problem = QStringLiteral("ab cd");
    qint16 limit = 200;
    bool limitOk = true;
    // Declared after problem, limit and limitOk, which the lambdas from source() capture through
    // this and read at each call.
    TypeRun run{view, source()};

    void SetUp() override {
        giUserID = 3;
        giLevel = 2;
        giMondai = 1;
        gbSoundDevice = gbSeOn = gbBgmOn = true;
        resetKeyInterval();
        run.mzLoadSounds();
        // One grey picture for all three keyboard looks, so guide drawing works without the
        // shipped bitmaps.
        QImage keyboard(448, 152, QImage::Format_RGB32);
        keyboard.fill(Qt::gray);
        run.guide.setKeyboards(keyboard, keyboard, keyboard);
        // Drops the audio calls made while loading sounds, so played() sees only the run's own.
        fake.audio.calls.clear();
    }

    ProblemSource source() {
        ProblemSource s;
        s.fetch = [this](QString& text) {
            text = problem;
            return true;
        };
        s.limit = [this](qint16, qint16& l) {
            // In the lesson genre the limit is left as it was, while success is still reported.
            if (limitOk && giMondai != MondaiLesson) l = limit;
            return limitOk;
        };
        s.layout = [](const QString& text) { return text; };
        s.wordCount = [](const QString& text) { return qint16(text.split(u' ', Qt::SkipEmptyParts).size()); };
        return s;
    }

    void type(const QString& keys) {
        for (QChar k : keys) {
            // Each key comes 100 ms after the previous one on the key clock, which sets the
            // intervals stored with the run's keys.
            fake.keyClock.ms += 100;
            run.Form_KeyPress(k);
        }
    }
    void seconds(int s) { fake.wallClock.time = fake.wallClock.time.addSecs(s); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) run.tmrInterval_Timer();
    }
    QVariant stored(const QString& column, qint16 number) {
        QVariant v;
        gbDLookUp(QStringLiteral("SELECT %1 FROM T30_成績 WHERE UserID=3 AND 回数=%2").arg(column).arg(number), &v);
        return v;
    }
    QStringList played() const { return fake.audio.callsNamed().filter(QStringLiteral("play ")); }
};

TEST_F(TypingRun, TheWorkedExampleClearsAndStoresTheRulesValues) {
    ASSERT_TRUE(run.mzMondaiSet());
    EXPECT_TRUE(run.mbReady);
    seconds(30);  // looking at the problem costs no time
    // 'x' and 'y' are both wrong where 'b' is expected. The first counts in 文字ミス数 and the second
    // in 余分Key, leaving 5 judged characters.
    type(QStringLiteral("axyb c"));
    EXPECT_TRUE(run.mbRunning);
    seconds(10);
    type(QStringLiteral("d"));
    EXPECT_FALSE(run.mbRunning);
    EXPECT_FALSE(run.mbReady);

    // Only the 10 seconds between the first key and the last count.
    EXPECT_EQ(stored(QStringLiteral("総時間"), 1).toInt(), 10);
    EXPECT_EQ(stored(QStringLiteral("入力文字数"), 1).toInt(), 5);
    EXPECT_EQ(stored(QStringLiteral("文字ミス数"), 1).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("余分Key"), 1).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("単語ミス数"), 1).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("総単語数"), 1).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("Score"), 1).toDouble(), 210.0);
    EXPECT_EQ(stored(QStringLiteral("Clear"), 1).toString(), QStringLiteral("clear"));
    EXPECT_EQ(stored(QStringLiteral("種別"), 1).toString(), QStringLiteral("単語"));

    // The clear: no key sound for the last key, the clear jingle, the frog's
    // clear picture, 2.5 s, then the result screen.
    EXPECT_EQ(played().last(), QStringLiteral("play SE3Clear.wav"));
    // Four key sounds, for a, b, space and c; the two wrong keys play SE3NG.
    EXPECT_EQ(played().count(QStringLiteral("play SE3Key.wav")), 4);
    EXPECT_EQ(played().count(QStringLiteral("play SE3NG.wav")), 2);
    EXPECT_EQ(view.kael.last(), QStringLiteral("KLS3"));
    EXPECT_EQ(fake.sleep.pauses, (QList<qint32>{2500}));
    EXPECT_EQ(view.events, (QStringList{QStringLiteral("repaint"), QStringLiteral("result")}));
    EXPECT_EQ(view.timer.last(), false);
    // Every key but the last is painted at once; the last one before the pause.
    EXPECT_EQ(view.shownKeys, 6);
    // The level character moved for every key but the last.
    EXPECT_EQ(view.frames, (QList<int>{0, 1, 2, 3, 4, 0, 1}));
}

TEST_F(TypingRun, TheWorkedExampleStoresItsKeysWithTheRun) {
    ASSERT_TRUE(run.mzMondaiSet());
    type(QStringLiteral("a"));
    fake.keyClock.ms += 400;  // a hesitation before the wrong x
    type(QStringLiteral("xyb cd"));
    struct Row {
        QChar key;
        qint64 expected, misses, intervalSum, intervals;
    };
    // Every key 100 ms after the one before; the first key has no interval.
    const Row rows[] = {
        {u'a', 1, 0, 0, 0},   {u'b', 1, 1, 100, 1}, {u'x', 0, 0, 500, 1}, {u'y', 0, 0, 100, 1},
        {u' ', 1, 0, 100, 1}, {u'c', 1, 0, 100, 1}, {u'd', 1, 0, 100, 1},
    };
    // The miss under 'x' is counted on 'b', the key that was expected, and only once, although 'y'
    // also missed. 'x' waited 400 + 100 = 500 ms.
    const KeyTally stored = readRunKeys(3, 1);
    EXPECT_EQ(stored.keys().size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(QString(r.key).toStdString());
        const KeyCount c = stored.of(r.key);
        EXPECT_EQ(c.expected, r.expected);
        EXPECT_EQ(c.misses, r.misses);
        EXPECT_EQ(c.intervalSum, r.intervalSum);
        EXPECT_EQ(c.intervalCount, r.intervals);
    }
}

TEST_F(TypingRun, AWeakKeyPracticeStoresItsKeysButNoResultAndAPlainLessonNeither) {
    giMondai = MondaiLesson;
    run.mzMondaiSet();
    type(QStringLiteral("ab cd"));  // a plain lesson
    gbWeakKeys = true;
    run.mzMondaiSet();
    type(QStringLiteral("ax"));
    run.mzMondaiSet();  // abandoned with the start button: nothing of it is kept
    type(QStringLiteral("axb cd"));
    EXPECT_EQ(view.events.last(), QStringLiteral("menu"));
    EXPECT_FALSE(stored(QStringLiteral("回数"), 1).isValid());
    // Only the finished weak-key practice adds to the totals: 'a' expected once and one miss on
    // 'b'.
    const KeyTally keys = readKeyTotals(3, 0);
    EXPECT_EQ(keys.of(u'a').expected, 1);
    EXPECT_EQ(keys.of(u'b').misses, 1);
    EXPECT_EQ(readRunKeys(3, -1).of(u'x').intervalCount, 1);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(TypingRun, KeysBeforeTheProblemAndAfterTheEndChangeNothing) {
    type(QStringLiteral("a"));
    EXPECT_FALSE(run.mbRunning);
    EXPECT_EQ(run.mtResult.入力文字数, 0);
    run.mzMondaiSet();
    type(QStringLiteral("ab cd"));
    const typResult after = run.mtResult;
    const int texts = view.texts;
    type(QStringLiteral("x"));
    EXPECT_EQ(view.texts, texts);
    // miPos stays at 6, one past the last of the 5 characters, and the extra key adds no surplus.
    EXPECT_EQ(run.miPos, 6);
    EXPECT_EQ(run.mtResult.余分Key, after.余分Key);
}

TEST_F(TypingRun, ARunTimesOutOnTheFirstTickAfterItsLimit) {
    limit = 2;
    run.mzMondaiSet();
    type(QStringLiteral("ab c"));
    seconds(2);
    ticks(1);
    EXPECT_TRUE(run.mbRunning);  // at the limit it still runs
    seconds(1);
    fake.audio.calls.clear();
    ticks(1);
    EXPECT_FALSE(run.mbRunning);

    EXPECT_EQ(stored(QStringLiteral("Clear"), 1).toString(), QStringLiteral("Time Out"));
    // The stored time is 3 s, and 単語／分 20 is one typed word over 3 seconds.
    EXPECT_EQ(stored(QStringLiteral("総時間"), 1).toInt(), 3);
    // "c" begun without a miss and left unfinished: one word miss, not typed.
    EXPECT_EQ(stored(QStringLiteral("単語ミス数"), 1).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("単語／分"), 1).toDouble(), 20.0);
    EXPECT_EQ(played(), (QStringList{QStringLiteral("play SE3TOut.wav"), QStringLiteral("play SE3Bom0.wav"),
                                     QStringLiteral("play SE3Bom1.wav"), QStringLiteral("play SE3Bom2.wav")}));
    EXPECT_EQ(view.kael.last(), QStringLiteral("KLS2"));
    // One 2500 ms pause, then four of 1000 ms around the time-out frames.
    EXPECT_EQ(fake.sleep.pauses, (QList<qint32>{2500, 1000, 1000, 1000, 1000}));
    EXPECT_EQ(view.events,
              (QStringList{QStringLiteral("repaint"), QStringLiteral("timeOutBegin"), QStringLiteral("TOUT0"),
                           QStringLiteral("TOUT1"), QStringLiteral("TOUT2"), QStringLiteral("result")}));
    // The music is not restarted by the tick that ended the run.
    EXPECT_TRUE(fake.audio.callsNamed().filter(QStringLiteral("BGM31")).filter(QStringLiteral("play")).isEmpty());
}

TEST_F(TypingRun, ALimitOfZeroBurnsTheFuseAndTimesOutOneSecondLater) {
    limit = 0;
    run.mzMondaiSet();
    type(QStringLiteral("a"));
    ticks(10);
    EXPECT_TRUE(run.mbRunning);
    // With a zero limit each tick lights a fuse piece with no time passing, 10 in all. The run
    // still ends only once a second has passed.
    EXPECT_EQ(run.fuse.count(), 10);
    seconds(1);
    ticks(1);
    EXPECT_FALSE(run.mbRunning);
    EXPECT_EQ(stored(QStringLiteral("Clear"), 1).toString(), QStringLiteral("Time Out"));
}

TEST_F(TypingRun, TheFuseLightsATenthOfTheLimitAtATime) {
    limit = 15;
    run.mzMondaiSet();
    type(QStringLiteral("a"));
    QList<int> litAt;
    for (int s = 0; s <= 15; ++s) {
        const int before = run.fuse.count();
        ticks(1);
        if (run.fuse.count() > before) litAt << s;
        seconds(1);
    }
    // A limit of 15 gives steps of 1.5 s, and each piece lights at the first whole second at or
    // past its step: 1.5 → 2, 3, 4.5 → 5, 6 and so on up to 15.
    EXPECT_EQ(litAt, (QList<int>{2, 3, 5, 6, 8, 9, 11, 12, 14, 15}));
    EXPECT_TRUE(run.mbRunning);
}

TEST_F(TypingRun, TheLessonGenreNeverTimesOutAndStoresNothing) {
    giMondai = MondaiLesson;
    run.mzMondaiSet();
    type(QStringLiteral("ab c"));
    seconds(5000);
    ticks(3);
    EXPECT_TRUE(run.mbRunning);
    EXPECT_EQ(run.fuse.count(), 0);
    EXPECT_EQ(run.fuse.picture(0), 3);  // lit from the start
    type(QStringLiteral("d"));
    EXPECT_FALSE(run.mbRunning);
    EXPECT_EQ(view.events.last(), QStringLiteral("menu"));
    EXPECT_FALSE(stored(QStringLiteral("回数"), 1).isValid());
}

TEST_F(TypingRun, AbandonedAndLessonRunsDoNotUseUpARunNumber) {
    run.mzMondaiSet();
    type(QStringLiteral("ab"));
    run.mzMondaiSet();  // the start button during a run
    EXPECT_FALSE(run.mbRunning);
    EXPECT_EQ(run.mtResult.入力文字数, 0);
    // Restarting clears the counters and puts miPos back to 1.
    EXPECT_EQ(run.miPos, 1);
    type(QStringLiteral("ab cd"));
    giMondai = MondaiLesson;
    run.mzMondaiSet();
    type(QStringLiteral("ab cd"));
    giMondai = 0;
    run.mzMondaiSet();
    type(QStringLiteral("ab cd"));
    EXPECT_EQ(stored(QStringLiteral("種別"), 1).toString(), QStringLiteral("単語"));
    EXPECT_EQ(stored(QStringLiteral("種別"), 2).toString(), QStringLiteral("ﾗﾝﾀﾞﾑ"));
    // Numbers 1 and 2 go to the two finished timed runs; the abandoned run and the lesson take
    // none, so 3 is absent.
    EXPECT_FALSE(stored(QStringLiteral("回数"), 3).isValid());
}

TEST_F(TypingRun, AClearWithinTheFirstSecondIsStoredAsOneSecond) {
    run.mzMondaiSet();
    type(QStringLiteral("ab cd"));
    // Cleared with no wall time: 0 is stored, but the speeds use one second, giving 5 characters a
    // second and 2 × 60 = 120 words a minute.
    EXPECT_EQ(stored(QStringLiteral("総時間"), 1).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("[文字／秒]"), 1).toDouble(), 5.0);
    EXPECT_EQ(stored(QStringLiteral("[単語／分]"), 1).toDouble(), 120.0);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(TypingRun, AQuoteAsTheSlowestKeyIsStoredAsItself) {
    problem = QStringLiteral("a\"b");
    run.mzMondaiSet();
    type(QStringLiteral("a"));
    // A 5 s gap makes the quote the slowest key. It is stored as itself with no message, although
    // the insert SQL puts text in double quotes.
    fake.keyClock.ms += 5000;
    type(QStringLiteral("\"b"));
    EXPECT_EQ(stored(QStringLiteral("遅いKey"), 1).toString(), QStringLiteral("\""));
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(TypingRun, AFailedStoreLeavesTheScreenAndItsMusicGoing) {
    ASSERT_TRUE(run.mzMondaiSet());
    view.timer.clear();
    // Releasing the database and deleting its file makes the store at the end of the run fail.
    releaseDatabase();
    QFile::remove(folder.file(QStringLiteral("typDB.db")));
    type(QStringLiteral("ab cd"));
    EXPECT_FALSE(run.mbRunning);
    EXPECT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(view.events.isEmpty());
    EXPECT_TRUE(view.timer.isEmpty());
    EXPECT_TRUE(fake.sleep.pauses.isEmpty());
    EXPECT_TRUE(played().filter(QStringLiteral("SE3Clear")).isEmpty());
    fake.audio.calls.clear();
    ticks(1);
    // The next tick still plays BGM31.mid, so the music carries on after the failed store.
    EXPECT_EQ(fake.audio.callsNamed(), (QStringList{QStringLiteral("play BGM31.mid")}));
}

TEST_F(TypingRun, AMissingTimeLimitLeavesTheRunUnarmed) {
    run.mzMondaiSet();
    type(QStringLiteral("a"));
    limitOk = false;
    EXPECT_FALSE(run.mzMondaiSet());
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].prompt, QStringLiteral("Error in:cmdGo_Click \r\nmbGetLimitTime=False"));
    EXPECT_FALSE(run.mbReady);
    EXPECT_FALSE(run.mbRunning);
    type(QStringLiteral("b"));
    // Without a limit the run is not armed, so the key is not counted.
    EXPECT_EQ(run.mtResult.入力文字数, 0);
}

TEST_F(TypingRun, IdleVoicesPlayAfterFiftyTicksAndThenEveryThirtyOne) {
    gbQModeOn = true;
    run.mzMondaiSet();
    ticks(100);
    EXPECT_TRUE(fake.audio.callsNamed().filter(QStringLiteral("voice")).isEmpty());  // not before the first key
    type(QStringLiteral("a"));
    QList<int> voiceAt;
    for (int t = 1; t <= 100; ++t) {
        const qsizetype before = fake.audio.calls.filter(QStringLiteral("voice")).size();
        ticks(1);
        if (fake.audio.calls.filter(QStringLiteral("voice")).size() > before) voiceAt << t;
    }
    // After the first key, a voice plays on tick 51 and then 31 ticks later on tick 82.
    EXPECT_EQ(voiceAt, (QList<int>{51, 82}));

    gbSeOn = false;  // effects off: no voice even in voice mode
    type(QStringLiteral("b"));
    fake.audio.calls.clear();
    ticks(100);
    EXPECT_TRUE(fake.audio.calls.filter(QStringLiteral("voice")).isEmpty());
}

TEST_F(TypingRun, AWrongKeyHighlightLastsThirtyTicks) {
    run.mzMondaiSet();
    type(QStringLiteral("x"));
    EXPECT_EQ(run.miMissWait, 30);
    EXPECT_EQ(view.kael.last(), QStringLiteral("KLS1"));
    const int keyboards = view.keyboards;
    ticks(29);
    EXPECT_EQ(view.keyboards, keyboards);
    ticks(1);
    // The keyboard is redrawn only on the 30th tick, when the countdown reaches 0.
    EXPECT_EQ(view.keyboards, keyboards + 1);
    EXPECT_EQ(run.miMissWait, 0);
    type(QStringLiteral("y"));
    type(QStringLiteral("a"));  // a right key takes the highlight off at once
    EXPECT_EQ(run.miMissWait, 0);
}

TEST_F(TypingRun, VoiceModeMissesPlayOneOfTheFiveVoicedSounds) {
    gbQModeOn = true;
    // With the random value 0.99, the last of the five voiced miss sounds, SE3NGi4, is played.
    fake.random.values = {0.99f};
    run.mzMondaiSet();
    type(QStringLiteral("x"));
    EXPECT_EQ(played().last(), QStringLiteral("play SE3NGi4.wav"));
}

}  // namespace
