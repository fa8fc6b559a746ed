/*
 * Builds and stores the record of one typing run. During the run, mzKeyTime tracks the fastest and
 * slowest key intervals from glKeyInterval, which keeps the last key-clock reading in a file-level
 * variable. At the end, mbResultSet works on a copy: mbResultCalc fetches the user's last run
 * number and fills in rates, speeds and score through gzResultComplete, then mbInsertResultData
 * writes the record and the per-key rows. AppError is turned into a message box and a false
 * return.
 */
#include "typing/TypeRecord.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/KeyRecords.h"
#include "core/Lookup.h"
#include "core/MessageBox.h"
#include "core/Platform.h"
#include "core/SqlLiterals.h"

#include <QVariant>

#include <cmath>
#include <limits>

namespace quenor {

namespace {

const QChar LF = u'\n';

// Values outside -32768..32767 throw AppError with err::Overflow; mbResultCalc turns that into a
// box and false.
qint16 checked16(qint32 value) {
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw AppError(err::Overflow, QStringLiteral("オーバーフローしました。"));
    return qint16(value);
}

// Shared by every run. After resetKeyInterval the next interval is measured from 0, so it equals
// the clock reading itself.
quint32 gKeyClockLast = 0;

// The text wrapped in double quotes, with gsSqlEscape applied for the double-quote character.
QString quotedText(const QString& text) {
    return u'"' + gsSqlEscape(text, u'"') + u'"';
}

}  // namespace

QString gsGenreName(qint16 mondai) {
    switch (mondai) {
        case 0:
            return QStringLiteral("ﾗﾝﾀﾞﾑ");
        case 1:
            return QStringLiteral("単語");
        case 2:
            return QStringLiteral("文章");
        default:
            return {};
    }
}

// Clear and Score are copied out before the reset and put back, so the last outcome and score
// survive the start of a new run.
void gzResultInit(typResult& rtResult) {
    const QString clear = rtResult.Clear;
    const float score = rtResult.Score;
    rtResult = typResult{};
    rtResult.Clear = clear;
    rtResult.Score = score;
}

qint32 glKeyInterval() {
    const quint32 now = platform().keyClock->msNow();
    // Example: previous reading 4294967290 and now 6. The unsigned difference wraps to 12, and the
    // cast keeps it 12.
    const qint32 interval = qint32(now - gKeyClockLast);
    gKeyClockLast = now;
    return interval;
}

void resetKeyInterval() {
    gKeyClockLast = 0;
}

qint32 mzKeyTime(const QString& key, typResult& r, QString& rsPrevKey) {
    const qint32 t = glKeyInterval();
    // lSlowTime 0 stands for "no interval yet". An interval of exactly 0 ms at the second key
    // leaves it 0, so the next key takes this branch again.
    if (r.lSlowTime == 0) {
        // The first key of a run has no interval of its own; the second key's
        // interval is both extremes until a later key differs.
        if (!rsPrevKey.isEmpty()) {
            r.速いKey = key;
            r.sFastPrev = rsPrevKey;
            r.lFastTime = t;
            r.遅いKey = key;
            r.sSlowPrev = rsPrevKey;
            r.lSlowTime = t;
        }
    } else if (t > r.lSlowTime) {
        r.遅いKey = key;
        r.sSlowPrev = rsPrevKey;
        r.lSlowTime = t;
    } else if (t < r.lFastTime) {
        r.速いKey = key;
        r.sFastPrev = rsPrevKey;
        r.lFastTime = t;
    }
    // Updated last, so sFastPrev and sSlowPrev above get the key before this one.
    rsPrevKey = key;
    return t;
}

void gzResultComplete(typResult& r, qint16 lastRunNumber, const RunFacts& f) {
    // The new run number is one past the highest stored. A stored 32767 throws an overflow here.
    r.回数 = checked16(qint32(lastRunNumber) + 1);
    r.UserID = f.userId;
    r.日付 = f.today;
    r.総文字数 = f.mondaiLen;
    // A word left half typed without a miss in it still counts as missed.
    if (!f.wordEnd && f.wordClean) r.単語ミス数 = checked16(qint32(r.単語ミス数) + 1);

    // Example: 入力文字数 40, 文字ミス数 2 and 余分Key 3 give (40-2)/(40+3)*100 ≈ 88.37. No typed character
    // gives 0 instead of a division by zero.
    if (r.入力文字数 == 0) {
        r.文字正解率 = 0;
    } else {
        const qint16 right = checked16(qint32(r.入力文字数) - r.文字ミス数);
        const qint16 keys = checked16(qint32(r.入力文字数) + r.余分Key);
        r.文字正解率 = float(double(right) / double(keys) * 100.0);
    }
    if (r.入力単語数 == 0) {
        r.単語正解率 = 0;
    } else {
        const qint16 right = checked16(qint32(r.入力単語数) - r.単語ミス数);
        r.単語正解率 = float(double(right) / double(r.入力単語数) * 100.0);
    }
    const QString genre = gsGenreName(f.mondai);
    // For an unknown genre, 種別 keeps its value, which is "0" after gzResultInit.
    if (!genre.isEmpty()) r.種別 = genre;

    // A clear within the first whole second would divide by zero: it counts
    // as one second.
    const double seconds = r.総時間 == 0 ? 1.0 : double(r.総時間);
    r.文字毎秒 = float(double(r.入力文字数) / seconds);
    // A word left half typed is left out of the speed. Example: 12 finished words in 90 seconds
    // give 12 / 1.5 = 8 words per minute.
    const qint16 words = f.wordEnd ? r.入力単語数 : checked16(qint32(r.入力単語数) - 1);
    r.単語毎分 = float(double(words) / (seconds / 60.0));
    r.Level = f.level;
    // Example: 8 words per minute and a word rate of 75 give floor((8+30)*10*0.75) = 285.
    r.Score = float(std::floor((double(r.単語毎分) + 30.0) * 10.0 * double(r.単語正解率) * 0.01));
}

bool mbGetExecNumber(qint16 viUserID, qint16& riNumber) {
    try {
        Connection db = Connection::open();
        // Reads the user's run numbers in ascending order and takes the last row, the highest.
        // With no rows, the number stays 0.
        Recordset rs = db.openRecordset(QStringLiteral("SELECT 回数") + LF + QStringLiteral("FROM T30_成績") + LF +
                                        QStringLiteral("WHERE UserID=") + QString::number(viUserID) + LF +
                                        QStringLiteral("ORDER BY 回数") + LF);
        qint16 n = 0;
        if (rs.recordCount() > 0) {
            rs.moveLast();
            n = toInt16(rs.field(0));
        }
        riNumber = n;
        return true;
    } catch (const AppError& e) {
        giMsgBox(QStringLiteral("Error in : mbGetExecNumber") + CrLf + e.description());
        return false;
    }
}

bool mbResultCalc(typResult& rtResult, const RunFacts& facts) {
    qint16 n = 0;
    if (!mbGetExecNumber(facts.userId, n)) return false;
    try {
        gzResultComplete(rtResult, n, facts);
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextA(QStringLiteral("mbResultCalc"), e.description()));
        return false;
    }
}

// The 21 column names and the 21 values below are in the same order. Each name carries its own
// trailing comma, and the last one the closing parenthesis.
QString gsResultInsertSql(const typResult& r) {
    static const char* const columns[] = {
        "回数,",       "UserID,",     "日付,",       "総文字数,",   "入力文字数,", "総単語数,", "入力単語数,",
        "文字ミス数,", "単語ミス数,", "文字正解率,", "単語正解率,", "文字／秒,",   "単語／分,", "速いKey,",
        "遅いKey,",    "余分Key,",    "種別,",       "総時間,",     "[Level],",    "Clear,",    "Score)"};
    const QStringList values = {
        gsSqlValue(QVariant(r.回数)),
        gsSqlValue(QVariant(r.UserID)),
        gsSqlDate(QVariant(r.日付)),
        gsSqlValue(QVariant(r.総文字数)),
        gsSqlValue(QVariant(r.入力文字数)),
        gsSqlValue(QVariant(r.総単語数)),
        gsSqlValue(QVariant(r.入力単語数)),
        gsSqlValue(QVariant(r.文字ミス数)),
        gsSqlValue(QVariant(r.単語ミス数)),
        gsSqlValue(QVariant(r.文字正解率)),
        gsSqlValue(QVariant(r.単語正解率)),
        gsSqlValue(QVariant(r.文字毎秒)),
        gsSqlValue(QVariant(r.単語毎分)),
        quotedText(r.速いKey),
        quotedText(r.遅いKey),
        gsSqlValue(QVariant(r.余分Key)),
        quotedText(r.種別),
        gsSqlValue(QVariant(r.総時間)),
        gsSqlValue(QVariant(r.Level)),
        quotedText(r.Clear),
        gsSqlValue(QVariant(r.Score)),
    };
    QString sql = QStringLiteral("INSERT INTO T30_成績 (") + LF;
    for (const char* column : columns) sql += QString::fromUtf8(column) + LF;
    sql += QStringLiteral("VALUES (") + LF;
    for (qsizetype i = 0; i < values.size(); ++i) {
        sql += values[i];
        // Values are joined by a comma and a newline, and the last one closes the list.
        sql += i + 1 < values.size() ? QStringLiteral(",\n") : QStringLiteral(")");
    }
    return sql;
}

bool mbInsertResultData(typResult& rtResult, const KeyTally* keys) {
    const QString space = QStringLiteral(" ");
    // Done before the try, so this record keeps "SPACE" even when the insert fails. mbResultSet
    // avoids that by passing a copy.
    if (rtResult.速いKey == space) rtResult.速いKey = QStringLiteral("SPACE");
    if (rtResult.遅いKey == space) rtResult.遅いKey = QStringLiteral("SPACE");
    try {
        SqlSession db = SqlSession::program();
        // Both writes go through one transaction call. The per-key rows are keyed by the run
        // number already computed into 回数.
        db.transaction([&] {
            db.execute(gsResultInsertSql(rtResult));
            if (keys) storeKeyRecords(db, rtResult.UserID, rtResult.回数, *keys);
        });
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextA(QStringLiteral("mbInsertResultData"), e.description()));
        return false;
    }
}

bool mbResultSet(typResult& rtResult, const RunFacts& facts, const KeyTally* keys) {
    // Works on a copy, so a failed calculation or insert leaves the caller's record, "SPACE"
    // included, as it was.
    typResult copy = rtResult;
    if (!mbResultCalc(copy, facts)) return false;
    if (!mbInsertResultData(copy, keys)) return false;
    rtResult = copy;
    return true;
}

}  // namespace quenor
