/*
 * Builds the problem text for the current genre and level, read from giMondai and giLevel, and the
 * run's time limit from the database. mbMondaiFetch picks the source for the genre. mbRandom draws
 * letter groups from the level's pool. mbTango and mbBunsho cut each Difficulty-ordered list to
 * the level's window with readLevelWindow and levelWindow, then draw items with pickFromWindow.
 * Conversions to 16 and 32 bits are checked and throw an overflow AppError, which each source
 * catches and reports in a message box.
 */
#include "problems/ProblemSources.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/Lookup.h"
#include "core/MessageBox.h"
#include "core/Utilities.h"
#include "problems/WeakKeys.h"

#include <limits>

namespace quenor {

namespace {

// Levels above kTopLevel / 2, that is 6 to 10, capitalise each letter group.
constexpr qint16 kTopLevel = 10;
constexpr qint16 kGroupsTimed = 75;
constexpr qint16 kGroupsLesson = 30;
constexpr qint16 kWordsPerText = 75;
constexpr qint16 kSentencesPerText = 18;
constexpr qint16 kLongestGroup = 8;
constexpr qint32 kSubscriptOutOfRange = 9;

AppError overflow() {
    return AppError(err::Overflow, QStringLiteral("オーバーフローしました。"));
}

qint16 toCheckedInt16(qint64 v) {
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max()) throw overflow();
    return qint16(v);
}

qint32 toCheckedInt32(qint64 v) {
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) throw overflow();
    return qint32(v);
}

// Rnd(a..b): a uniform whole number from a to b.
qint32 rnd(qint64 from, qint64 to) {
    // glRandom is given the upper bound first. Both bounds are narrowed to 16 bits, so a bound
    // above 32767 throws overflow.
    return glRandom(toCheckedInt16(to), toCheckedInt16(from));
}

// An index outside the list throws with the error number kSubscriptOutOfRange.
const QString& itemAt(const QStringList& items, qint32 index) {
    if (index < 0 || index >= items.size())
        throw AppError(kSubscriptOutOfRange, QStringLiteral("インデックスが有効範囲にありません。"));
    return items.at(index);
}

const QString& pickFrom(const QStringList& window) {
    return itemAt(window, pickFromWindow(qint32(window.size())));
}

// The level's window of one Difficulty-ordered list. A failed count and an
// empty list are this procedure's own errors, reported by the caller's trap.
QStringList readLevelWindow(Connection& db, const QString& countSql, const QString& countFailure,
                            const QString& listSql) {
    qint32 count = 0;
    // The row count is read first because the window depends on it. The list query is then
    // positioned at the window's start.
    if (!gbDLookUp(countSql, &count)) throw AppError(err::OwnError, countFailure, kProblemScreenName);
    const LevelWindow window = levelWindow(count, giLevel);
    Recordset rs = db.openRecordset(listSql);
    if (rs.recordCount() == 0)
        throw AppError(err::OwnError, QStringLiteral("単語の取得に失敗しました。"), kProblemScreenName);
    rs.move(window.start);
    QStringList rows;
    // At most take rows are read; a window that runs past the end of the list gives fewer.
    while (!rs.eof() && rows.size() < window.take) {
        rows.append(toText(rs.field(QStringLiteral("問題"))));
        rs.moveNext();
    }
    return rows;
}

}  // namespace

// For example, with n = 100 and level 3: tenth is 10 and halfTenth is 5, so take is 15 + 5 = 20
// and start is 200 / 10 - 5 = 15, giving rows 15 to 34. Level 1 gives rows 0 to 14. For n of 10 or
// more, start never goes below 0, because (level - 1) * n / 10 is at least halfTenth.
LevelWindow levelWindow(qint32 n, qint16 level) {
    const qint32 tenth = n / 10;
    const qint32 halfTenth = tenth / 2;
    LevelWindow w;
    w.take = toCheckedInt32(qint64(tenth) + halfTenth);
    // Whole-number division of a non-negative product rounds down.
    w.start = toCheckedInt32(toCheckedInt32(qint64(level - 1) * n) / 10);
    if (level != 1) {
        w.take = toCheckedInt32(qint64(w.take) + halfTenth);
        w.start = toCheckedInt32(qint64(w.start) - halfTenth);
    }
    return w;
}

QStringList windowRows(const QStringList& rows, const LevelWindow& window) {
    QStringList out;
    // Negative positions are skipped without counting toward take.
    for (qint64 i = window.start; i < rows.size() && out.size() < window.take; ++i)
        if (i >= 0) out.append(rows.at(i));
    return out;
}

qint32 pickFromWindow(qint32 count) {
    const qint32 ub = count - 1;
    const qint32 first = rnd(0, ub);
    const qint32 second = rnd(0, ub);
    // The two draws are averaged with rounding down. For example, with count 5, draws of 1 and 4
    // give 5 / 2 = 2.
    return toCheckedInt32(qint64(first) + second) / 2;
}

bool mbRandom(QString& rsMondai) {
    try {
        QString pool;
        const QString sql =
            QStringLiteral("SELECT 問題\nFROM T10_RANDAM\nWHERE ID= (") + QString::number(giLevel) + u')';
        if (!gbDLookUp(sql, &pool)) {
            giMsgBox(errorTextA(QStringLiteral("mbRandom"),
                                QStringLiteral("データが登録されていないかデータベースが異常です。")));
            return false;
        }
        const qint16 poolLen = toCheckedInt16(pool.size());
        // Any genre other than MondaiRandom gets the shorter count of kGroupsLesson.
        const qint16 groups = giMondai == MondaiRandom ? kGroupsTimed : kGroupsLesson;
        const bool capitalise = giLevel > kTopLevel / 2;
        QString text;
        for (qint16 g = 1; g <= groups; ++g) {
            const qint32 length = rnd(1, kLongestGroup);
            if (g > 1) text += u' ';
            for (qint32 i = 1; i <= length; ++i) {
                // Like Mid$: a position outside the pool gives no character.
                QString c = pool.mid(rnd(1, poolLen) - 1, 1);
                // Only the first character of each group is raised to upper case.
                if (i == 1 && capitalise && !c.isEmpty()) c[0] = c[0].toUpper();
                text += c;
            }
        }
        // rsMondai is assigned only after the whole text is built, so a failure leaves it
        // unchanged.
        rsMondai = text;
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextA(QStringLiteral("mbRandom"), e.description()));
        return false;
    }
}

bool mbTango(QString& rsMondai, QList<ProblemPick>* picks) {
    try {
        Connection db = Connection::open();
        const QStringList words = readLevelWindow(db, QStringLiteral("SELECT COUNT (ID)\n  FROM T11_WORD"),
                                                  QStringLiteral("単語問題の登録数の取得に失敗しました。"),
                                                  QStringLiteral("SELECT 問題 FROM T11_WORD ORDER BY Difficulty"));
        QStringList chosen;
        // Each of the 75 draws is made from the whole window, so a word can appear more than once.
        for (qint16 i = 1; i <= kWordsPerText; ++i) chosen.append(pickFrom(words));
        rsMondai = chosen.join(u' ');
        if (picks) {
            picks->clear();
            for (const QString& w : chosen) picks->append({w, 0});
        }
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextB(kProblemScreenName, QStringLiteral("mbTango"), e.number(), e.description()));
        return false;
    }
}

bool mbBunsho(QString& rsMondai, QList<ProblemPick>* picks) {
    try {
        Connection db = Connection::open();
        // There is one window per section, each sized from that section's own row count.
        QStringList fragments[3];
        for (int bunrui = 1; bunrui <= 3; ++bunrui) {
            const QString b = QString::number(bunrui);
            fragments[bunrui - 1] =
                readLevelWindow(db, QStringLiteral("SELECT COUNT (ID) FROM T12_STORY\nWHERE Bunrui = ") + b,
                                QStringLiteral("単語の登録数の取得に失敗しました。"),
                                QStringLiteral("SELECT 問題 FROM T12_STORY\n WHERE Bunrui = ") + b +
                                    QStringLiteral("\n ORDER BY Difficulty"));
        }
        QList<ProblemPick> items;
        for (qint16 i = 1; i <= kSentencesPerText; ++i) {
            // Draw order: pick, particle, pick, particle, pick.
            items.append({pickFrom(fragments[0]), 1});
            items.append({rnd(0, 1) == 0 ? QStringLiteral("ha") : QStringLiteral("ga"), kParticle});
            items.append({pickFrom(fragments[1]), 2});
            items.append({rnd(0, 1) == 0 ? QStringLiteral("de") : QStringLiteral("ni"), kParticle});
            items.append({pickFrom(fragments[2]), 3});
        }
        // The particles carry their own spaces, so the sentences and their
        // items are all joined by single spaces.
        QStringList texts;
        for (const ProblemPick& item : items) texts.append(item.romaji);
        rsMondai = texts.join(u' ');
        // The 18 sentences of five items give 90 picks.
        if (picks) *picks = items;
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextB(kProblemScreenName, QStringLiteral("mbBunsho"), e.number(), e.description()));
        return false;
    }
}

bool mbGetLimitTime(qint16 viLen, qint16& riLimitTime) {
    // The lesson genre has no time limit, so it succeeds without touching riLimitTime.
    if (giMondai == MondaiLesson) return true;
    const QString procedure = QStringLiteral("Error in : mbGetLimitTime");
    try {
        qint32 msPerChar = 0;
        const QString sql = QStringLiteral("SELECT 時間\n  FROM T40_タイムアウト\n WHERE Mondai = ") +
                            QString::number(giMondai) + QStringLiteral("\n   AND Level=") + QString::number(giLevel) +
                            u'\n';
        if (gbDLookUp(sql, &msPerChar)) {
            // The product is a 32-bit value and the limit must fit 16 bits;
            // C++ division truncates towards zero like the whole-number quotient.
            const qint32 product = toCheckedInt32(qint64(viLen) * msPerChar);
            // For example, viLen 400 at 250 ms per character gives 100000 / 1000 = 100 seconds.
            riLimitTime = toCheckedInt16(product / 1000);
            return true;
        }
        giMsgBox(procedure + CrLf + QStringLiteral("データベースが異常です。"));
        return false;
    } catch (const AppError& e) {
        giMsgBox(procedure + CrLf + e.description());
        return false;
    }
}

bool mbMondaiFetch(QString& rsMondai, QList<ProblemPick>* picks) {
    // picks is cleared first, so the random genres, which never fill it, leave it empty.
    if (picks) picks->clear();
    switch (giMondai) {
        case MondaiRandom:
            return mbRandom(rsMondai);
        case MondaiLesson:
            return gbWeakKeys ? mbWeakKeys(rsMondai) : mbRandom(rsMondai);
        case MondaiWord:
            return mbTango(rsMondai, picks);
        case MondaiText:
            return mbBunsho(rsMondai, picks);
        default:
            return false;
    }
}

}  // namespace quenor
