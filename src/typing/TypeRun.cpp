/*
 * Drives one typing run: loading a problem, judging each key, ticking the timer and storing the
 * result. mzMondaiSet fetches the text through the ProblemSource, resets everything and leaves the
 * run ready. The first printable key in Form_KeyPress starts the clock, and each key is judged by
 * mzInKeyCheck and shown through rtc, the keyboard guide and the animations; passing the text's
 * end calls mzTypeEnd. While running, tmrInterval_Timer counts down the limit, the wrong-key
 * highlight, the frog and the voices. The view hears of each change through its callbacks.
 */
#include "typing/TypeRun.h"

#include "core/GlobalState.h"
#include "core/KeyRecords.h"
#include "core/MessageBox.h"
#include "core/Platform.h"
#include "core/Utilities.h"
#include "sound/clsMCI.h"
#include "typing/TypeJudge.h"

#include <algorithm>

namespace quenor {

namespace {

// Ticks of idleness before the first voice, and between voices.
constexpr qint16 kVoiceWait = 50;
constexpr qint16 kVoiceGap = 30;

// Saturates instead of wrapping: a text of 40000 characters gives a length of 32767.
qint16 clamp16(qint32 v) {
    return qint16(std::clamp<qint32>(v, -32768, 32767));
}

bool isLesson() {
    return giMondai == MondaiLesson;
}

}  // namespace

// Drops everything below the second, so run times count whole seconds. Example: a start at
// 10:00:00.900 and a check at 10:00:01.100 differ by one second.
QDateTime wholeSecondNow() {
    const QDateTime now = platform().wallClock->now();
    QDateTime whole = now;
    whole.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return whole;
}

// mcolSE is cleared first and then gets 13 effects, each with its own clsMCI player.
void TypeRun::mzLoadSounds() {
    music.unload();
    gzClearSounds(mcolSE);
    music.load();
    QStringList effects;
    for (int i = 0; i <= 4; ++i) effects << QStringLiteral("SE3NGi%1.wav").arg(i);
    effects << QStringLiteral("SE3Click.wav") << QStringLiteral("SE3Key.wav") << QStringLiteral("SE3NG.wav")
            << QStringLiteral("SE3Clear.wav") << QStringLiteral("SE3TOut.wav");
    for (int i = 0; i <= 2; ++i) effects << QStringLiteral("SE3Bom%1.wav").arg(i);
    for (const QString& file : effects) gzAddSound(mcolSE, std::make_shared<clsMCI>(), file);
}

TypeRun::TypeRun(TypeRunView& view, ProblemSource source) : view_(view), source_(std::move(source)) {}

qint32 TypeRun::elapsedSeconds() const {
    return qint32(mdStart.secsTo(wholeSecondNow()));
}

// A null QChar when miPos lies outside the text, as it does after the last character.
QChar TypeRun::expectedChar() const {
    return miPos >= 1 && miPos <= msMondai.size() ? msMondai.at(miPos - 1) : QChar();
}

void TypeRun::showKael(const QString& picture) {
    if (!picture.isEmpty()) view_.kaelChanged(picture);
}

// miPos is 1-based, and the band takes the 0-based index of the next character, plus whether the
// genre is text.
BandContent TypeRun::band() const {
    return japaneseBand(japanese_, miPos - 1, giMondai == MondaiText);
}

bool TypeRun::mzMondaiSet() {
    QString text;
    // A missing or failing fetch returns before any reset, so the current run stays as it is.
    if (!source_.fetch || !source_.fetch(text)) return false;
    // mzInitValue clears mbReady here, and it is set again only after every step below has
    // succeeded.
    mzInitAll();
    const bool words = giMondai == MondaiWord || giMondai == MondaiText;
    japanese_ = words && source_.japanese ? source_.japanese() : QList<JapanesePiece>{};
    // Off, the run judges exactly the fixed text.
    free_ = gbRomajiFreeOn && words ? FreeRomaji::forText(text, japanese_) : std::nullopt;
    msMondai = text;
    miMondaiLen = clamp16(qint32(text.size()));
    const QString disp = source_.layout(text);
    mtResult.総単語数 = source_.wordCount(text);
    // On this failure the run is neither ready nor running, so keys are ignored until a problem is
    // set again.
    if (!source_.limit(miMondaiLen, miLimit)) {
        giMsgBox(QStringLiteral("Error in:cmdGo_Click ") + CrLf + QStringLiteral("mbGetLimitTime=False"));
        return false;
    }
    rtc.mzRtcSet(disp);
    view_.textChanged();
    // Code 0 lights the first expected key with no wrong key, and the countdown returned is 0.
    miMissWait = guide.mzKeyGuide(0, QChar(), expectedChar(), isLesson());
    view_.keyboardChanged();
    mbReady = true;
    return true;
}

void TypeRun::mzInitAll() {
    rtc.mzInitRtc();
    view_.textChanged();
    mzInitValue();
    mzInitDisp();
}

// Both word flags start set, so the first character opens word 1 and no word miss is pending.
void TypeRun::mzInitValue() {
    gzResultInit(mtResult);
    mtKeys.clear();
    msPrevKey.clear();
    miPos = 1;
    mbWordClean = true;
    mbWordEnd = true;
    miRireki = 0;
    mbRunning = false;
    mbReady = false;
    miMissWait = 0;
}

void TypeRun::mzInitDisp() {
    lvc.reset();
    view_.levelCharacterChanged(lvc.mzLvcNext());
    fuse.reset(giMondai);
    view_.fuseChanged();
    kael.resetCountdown();
    showKael(kael.mzKaelSet(0));
    guide.mzKeyLight(3);
    view_.keyboardChanged();
}

void TypeRun::Form_KeyPress(QChar key) {
    // Control keys never start a run and are never counted.
    if (!isTypedCharacter(key)) return;
    if (mbReady) {  // the run and its clock start with this key
        mbReady = false;
        mbRunning = true;
        mdStart = wholeSecondNow();
    }
    // Keys that come before a problem is ready or after the run has ended are dropped here.
    if (!mbRunning) return;
    // Any key puts the idle voices back to the full wait.
    miVoiceWait = kVoiceWait;
    miVoiceGap = 0;

    const bool firstKey = msPrevKey.isEmpty();  // the first key of a run has no interval
    // Timed before judging, so wrong keys also take part in the fastest and slowest intervals.
    const qint32 interval = mzKeyTime(QString(key), mtResult, msPrevKey);
    // Respelling first lets this very key be judged against the new spelling.
    if (free_) mzRespell(key);
    mzInKeyCheck(key, msMondai, miPos, miRireki, mtResult, mbWordClean, mbWordEnd);
    // countKey reads 入力文字数, which mzInKeyCheck has just set to the position judged.
    countKey(key, firstKey ? std::nullopt : std::optional<qint32>(interval));
    rtc.mzRtcChange(miRireki);
    view_.textChanged();

    // miPos passes miMondaiLen only when the last character is typed right. The run then ends as a
    // clear, with no key sound and no guide update.
    if (miPos > miMondaiLen) {
        mzTypeEnd(kClear);
        return;
    }
    view_.levelCharacterChanged(lvc.mzLvcNext());
    // Both wrong codes show the frog's wrong-key picture and play an NG sound; in Q mode the sound
    // is a randomly numbered SE3NGi voice.
    if (miRireki == RirekiMiss || miRireki == RirekiSurplus) {
        showKael(kael.mzKaelSet(1));
        const QString sound =
            gbQModeOn ? QStringLiteral("SE3NGi%1.wav").arg(glRandom(4, 0)) : QStringLiteral("SE3NG.wav");
        gzPlaySound(mcolSE, sound, 0, SoundEffect);
    } else {
        gzPlaySound(mcolSE, QStringLiteral("SE3Key.wav"), 0, SoundEffect);
    }
    // Gives 30 ticks after a wrong key, otherwise 0; the timer puts the guide back when the count
    // reaches 0.
    miMissWait = guide.mzKeyGuide(miRireki, key, expectedChar(), isLesson());
    view_.keyboardChanged();
    view_.keyShown();
}

// A key that follows another spelling of the kana being typed re-spells the
// text (and the window) first, so that it is judged right like any other.
// The text's length is then the length of the romaji as finally typed.
void TypeRun::mzRespell(QChar key) {
    // miPos - 1 is the 0-based place of the expected character. No change leaves the text as it
    // is.
    const auto change = free_->respell(miPos - 1, key);
    if (!change) return;
    msMondai = free_->text();
    miMondaiLen = clamp16(qint32(msMondai.size()));
    // The Japanese pieces are moved by the same start, removed and inserted counts, so the band
    // follows the respelled text.
    shiftPieces(japanese_, change->start, change->removed, change->inserted);
    rtc.mzRtcRespell(source_.layout(msMondai), qint16(miPos - 1));
}

void TypeRun::countKey(QChar key, std::optional<qint32> interval) {
    // The judging leaves the place of the character it judged this key
    // against in 入力文字数: that is the character that was expected.
    const qint16 judged = mtResult.入力文字数;
    // Example: a key at position 3, right or wrong, leaves 入力文字数 at 3, so the expected character
    // is msMondai.at(2).
    const QChar expected = judged >= 1 && judged <= msMondai.size() ? msMondai.at(judged - 1) : QChar();
    mtKeys.countKey(expected, miRireki, key, interval);
}

void TypeRun::tmrInterval_Timer() {
    if (mbRunning) {
        const qint32 elapsed = elapsedSeconds();
        // The run goes on at the limit itself: a 60-second limit ends when 61 whole seconds have
        // passed.
        if (elapsed > miLimit) {
            // The lesson genre never times out, and its fuse was already lit by reset, so it skips
            // both branches.
            if (!isLesson()) {
                mzTypeEnd(kTimeOut);
                return;  // the music stays stopped after the end of a run
            }
        } else if (!isLesson()) {
            if (fuse.mzBombTick(miLimit, clamp16(elapsed)) >= 0) view_.fuseChanged();
        }
        showKael(kael.mzKaelSet(9));
        // Counts the wrong-key highlight down. At 0 the guide is redrawn as at the start, so a
        // wrong key stays lit for 30 ticks.
        if (miMissWait != 0) {
            --miMissWait;
            if (miMissWait == 0) {
                miMissWait = guide.mzKeyGuide(0, QChar(), expectedChar(), isLesson());
                view_.keyboardChanged();
            }
        }
        // The wait runs out first, and after that each voice is followed by a 30-tick gap; a key
        // resets both.
        if (miVoiceWait != 0) {
            --miVoiceWait;
        } else if (miVoiceGap != 0) {
            --miVoiceGap;
        } else if (gbSeOn && gbQModeOn) {
            // A voice refused because one still plays is not retried.
            gbPlayVoice(QStringLiteral("qWav%1.wav").arg(glRandom(15, 0)));
            miVoiceGap = kVoiceGap;
        }
    }
    // Runs on every timer tick, whether or not a run is in progress.
    music.tick();
}

void TypeRun::mzTypeEnd(const QString& reason) {
    mbReady = false;
    mbRunning = false;
    // Whole seconds from the first key. It is set for a lesson too, though the record is stored
    // only outside the lesson genre.
    mtResult.総時間 = clamp16(elapsedSeconds());
    mtResult.Clear = reason;
    if (!isLesson()) {
        RunFacts facts;
        facts.userId = giUserID;
        facts.level = giLevel;
        facts.mondai = giMondai;
        facts.mondaiLen = miMondaiLen;
        facts.wordEnd = mbWordEnd;
        facts.wordClean = mbWordClean;
        facts.today = platform().wallClock->now().date();
        // Not stored: the run stays ended and the screen as it is.
        if (!mbResultSet(mtResult, facts, &mtKeys)) return;
    } else if (gbWeakKeys && reason == kClear) {
        // A practice that could not be stored has said so; it still ends.
        mbInsertKeyRecords(giUserID, mtKeys);
    }
    view_.setTimerEnabled(false);
    music.stop();
    // Compared without case, so kClear picks the clear sound and frog picture 3; any other reason
    // counts as a time-out.
    const bool clear = reason.toUpper() == QStringLiteral("CLEAR");
    gzPlaySound(mcolSE, clear ? QStringLiteral("SE3Clear.wav") : QStringLiteral("SE3TOut.wav"), 0, SoundEffect);
    showKael(kael.mzKaelSet(clear ? 3 : 2));
    // Painted before the 2.5-second sleep, so the end picture shows while the thread is blocked.
    view_.repaintNow();
    platform().sleep->sleepMs(2500);
    if (!clear) {
        view_.timeOutBegin();
        // The explosion blocks the thread for about four more seconds before the view hears the
        // run has finished.
        mzTimeOutShow(mcolSE, [this](int n) { view_.timeOutFrame(n); });
    }
    view_.runFinished(isLesson());
}

void TypeRun::Form_Activate() {
    // The timer runs only while the form is active.
    view_.setTimerEnabled(true);
    music.activated();
}

void TypeRun::Form_Deactivate() {
    view_.setTimerEnabled(false);
    music.deactivated();
    // Deactivating also stops every effect in mcolSE, not only the timer and the music.
    gzStopSounds(mcolSE);
}

}  // namespace quenor
