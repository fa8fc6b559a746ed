/*
 * Writes and reads the per-key rows of T31_キー成績. On the writing side, storeKeyRecords takes the
 * next 順番 in the caller's session and runs one INSERT per key that keyRecordInsertSql builds.
 * mbInsertKeyRecords wraps that in its own transaction and picks the next negative practice
 * number. On the reading side, keyTotalsSql chooses between the kept totals and a windowed sum,
 * and readTally runs the statement on its own connection and folds each row into a KeyTally.
 */
#include "core/KeyRecords.h"

#include "core/Lookup.h"
#include "core/MessageBox.h"
#include "core/SqlLiterals.h"

namespace quenor {

namespace {

// Quotes the escaped text as an SQL string literal, because the key character is written into the
// statement text rather than bound.
QString textLiteral(const QString& text) {
    return u'\'' + gsSqlEscape(text) + u'\'';
}

qint64 toCount(const QVariant& v) {
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // A NULL or non-numeric count throws instead of counting as zero, so one damaged row fails the
    // whole read.
    if (v.isNull() || !ok) throw AppError(err::OwnError, QStringLiteral("キーの記録が壊れています。"));
    return n;
}

// Rows of (キー, 出題数, ミス数, 間隔合計, 間隔数) summed into a tally.
KeyTally readTally(const QString& sql) {
    // Opens a separate connection rather than using a caller's session, so it reads only what is
    // already committed to that connection's view.
    Connection db = Connection::open();
    Recordset rs = db.openRecordset(sql);
    KeyTally tally;
    for (; !rs.eof(); rs.moveNext()) {
        const QString key = toText(rs.field(0));
        if (key.size() != 1) continue;  // not a key character: nothing to show for it
        KeyCount c;
        c.expected = toCount(rs.field(1));
        c.misses = toCount(rs.field(2));
        c.intervalSum = toCount(rs.field(3));
        c.intervalCount = toCount(rs.field(4));
        // add sums into any counts already held, so several rows of one key (one per run)
        // accumulate into a single entry.
        tally.add(key.at(0), c);
    }
    db.close();
    return tally;
}

// MAX or MIN over no matching rows yields one NULL row, and this turns it into 0. For a user with
// no rows, that gives 順番 1 and practice number -1.
qint32 nextValue(SqlSession& db, const QString& sql) {
    Recordset rs = db.query(sql);
    return rs.eof() || rs.field(0).isNull() ? 0 : toInt32(rs.field(0));
}

}  // namespace

// Builds one statement per key in the map's character order. All of them share userId, runNumber
// and order, and an empty tally gives an empty list.
QStringList keyRecordInsertSql(qint16 userId, qint32 runNumber, qint32 order, const KeyTally& tally) {
    QStringList statements;
    for (const auto& [key, c] : tally.keys()) {
        statements << QStringLiteral(
                          "INSERT INTO T31_キー成績 (UserID, 回数, 順番, キー, 出題数, ミス数, 間隔合計, 間隔数)\n"
                          "VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                          .arg(userId)
                          .arg(runNumber)
                          .arg(order)
                          .arg(textLiteral(QString(QChar(key))))
                          .arg(c.expected)
                          .arg(c.misses)
                          .arg(c.intervalSum)
                          .arg(c.intervalCount);
    }
    return statements;
}

void storeKeyRecords(SqlSession& db, qint16 userId, qint32 runNumber, const KeyTally& tally) {
    // An empty tally returns before reading 順番, so a run without keyed characters uses up no order
    // number.
    if (tally.isEmpty()) return;
    // Example: if the user's highest 順番 is 7, every key row of this run gets 8.
    const qint32 order =
        nextValue(db, QStringLiteral("SELECT MAX(順番) FROM T31_キー成績 WHERE UserID=%1").arg(userId)) + 1;
    for (const QString& statement : keyRecordInsertSql(userId, runNumber, order, tally)) db.execute(statement);
}

bool mbInsertKeyRecords(qint16 userId, const KeyTally& tally) {
    try {
        SqlSession db = SqlSession::program();
        db.transaction([&] {
            // Only negative run numbers count here, so timed runs never collide. With none stored
            // the next number is -1; with a lowest of -2 it is -3.
            const qint32 lowest = nextValue(
                db, QStringLiteral("SELECT MIN(回数) FROM T31_キー成績 WHERE UserID=%1 AND 回数 < 0").arg(userId));
            storeKeyRecords(db, userId, lowest - 1, tally);
        });
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextA(QStringLiteral("mbInsertKeyRecords"), e.description()));
        return false;
    }
}

QString keyTotalsSql(qint16 userId, int lastRuns) {
    // All runs: the totals the database keeps as rows are written, one row
    // per key, rather than a sum over every run ever stored.
    if (lastRuns <= 0)
        return QStringLiteral(
                   "SELECT キー, 出題数, ミス数, 間隔合計, 間隔数\n"
                   "FROM T32_キー累計\n"
                   "WHERE UserID=%1")
            .arg(userId);
    QString sql = QStringLiteral(
                      "SELECT キー, SUM(出題数), SUM(ミス数), SUM(間隔合計), SUM(間隔数)\n"
                      "FROM T31_キー成績\n"
                      "WHERE UserID=%1")
                      .arg(userId);
    // Keeps rows whose 順番 lies within lastRuns of the user's highest. Example: highest 10 with
    // lastRuns 3 keeps 8, 9 and 10, whether those were timed runs or practices.
    sql += QStringLiteral(" AND 順番 > (SELECT IFNULL(MAX(順番), 0) FROM T31_キー成績 WHERE UserID=%1) - %2")
               .arg(userId)
               .arg(lastRuns);
    return sql + QStringLiteral("\nGROUP BY キー");
}

KeyTally readKeyTotals(qint16 userId, int lastRuns) {
    return readTally(keyTotalsSql(userId, lastRuns));
}

// Filters on 回数 alone, so it returns the rows of that one run, with no window applied.
KeyTally readRunKeys(qint16 userId, qint16 runNumber) {
    return readTally(QStringLiteral("SELECT キー, 出題数, ミス数, 間隔合計, 間隔数\n"
                                    "FROM T31_キー成績\n"
                                    "WHERE UserID=%1 AND 回数=%2")
                         .arg(userId)
                         .arg(runNumber));
}

}  // namespace quenor
