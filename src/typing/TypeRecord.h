#pragma once

#include <QDate>
#include <QString>

namespace quenor {

class KeyTally;

// The counters and the stored record of one typing run; the stored fields are
// the columns of T30_成績.
struct typResult {
    qint16 UserID = 0;
    QDate 日付;
    qint16 総文字数 = 0;
    qint16 入力文字数 = 0;
    qint16 総単語数 = 0;
    qint16 入力単語数 = 0;
    qint16 回数 = 0;
    qint16 文字ミス数 = 0;
    qint16 余分Key = 0;
    qint16 単語ミス数 = 0;
    qint32 lFastTime = 0;
    qint32 lSlowTime = 0;
    QString 速いKey;
    QString sFastPrev;
    QString 遅いKey;
    QString sSlowPrev;
    float 文字正解率 = 0;
    float 単語正解率 = 0;
    QString 種別 = QStringLiteral("0");
    float 文字毎秒 = 0;  // 文字／秒
    float 単語毎分 = 0;  // 単語／分
    qint16 総時間 = 0;
    qint16 Level = 0;
    QString Clear;
    float Score = 0;
};

// The values of Clear.
inline const QString kClear = QStringLiteral("clear");
inline const QString kTimeOut = QStringLiteral("Time Out");

// Genre names stored in 種別: 0 "ﾗﾝﾀﾞﾑ", 1 "単語", 2 "文章"; empty for any other
// genre (the lesson genre is never stored).
QString gsGenreName(qint16 mondai);

// Every field back to its start value; Clear and Score keep theirs.
void gzResultInit(typResult& rtResult);

// Milliseconds since the previous call, on the key clock (a signed 32-bit
// difference, so the clock's wrap-around gives the right small interval).
qint32 glKeyInterval();
// Forgets the kept reading (tests).
void resetKeyInterval();

// Records the interval before key `key` as the run's fastest or slowest
// (the earlier key wins a tie); `rsPrevKey` is the run's previous key and
// becomes `key`. Returns the interval (meaningless for a run's first key).
qint32 mzKeyTime(const QString& key, typResult& rtResult, QString& rsPrevKey);

// What a run adds to its record when it is completed.
struct RunFacts {
    qint16 userId = 0;
    qint16 level = 0;
    qint16 mondai = 0;
    qint16 mondaiLen = 0;
    bool wordEnd = true;    // no word was left half typed
    bool wordClean = true;  // no word miss was counted in the word in progress
    QDate today;
};

// Completes a record whose run number is already known: date, rates, speeds
// and score. A run that took less than one whole second counts as one second.
// Throws AppError on an overflow.
void gzResultComplete(typResult& rtResult, qint16 lastRunNumber, const RunFacts& facts);

// The highest run number stored for the user (0 when none); shows
// "Error in : mbGetExecNumber" and returns false when it cannot be read.
bool mbGetExecNumber(qint16 viUserID, qint16& riNumber);
// Run number from the database, then gzResultComplete; false after a box.
bool mbResultCalc(typResult& rtResult, const RunFacts& facts);
// The INSERT statement of a completed record ("SPACE" already applied).
QString gsResultInsertSql(const typResult& tResult);
// Writes the record as a new T30_成績 row, and the run's per-key rows when
// `keys` is given, in one transaction: both are stored or neither. A fast or
// slow key that is a space becomes "SPACE" in the record too. False after a
// box.
bool mbInsertResultData(typResult& rtResult, const KeyTally* keys = nullptr);
// Calculation and insert on a copy; the record changes only when both
// succeeded.
bool mbResultSet(typResult& rtResult, const RunFacts& facts, const KeyTally* keys = nullptr);

}  // namespace quenor
