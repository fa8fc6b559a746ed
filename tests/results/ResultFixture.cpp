/*
 * Builds the SQL text that seeds the test databases: one T30_成績 row from a StoredRun, one T20_名前
 * row with a chosen User-ID, and a user with numbered default runs. Texts pass through gsSqlEscape
 * inside single quotes; numbers go in through QString::arg.
 */
#include "ResultFixture.h"

#include "core/SqlLiterals.h"

namespace quenor::test {

namespace {
QString quoted(const QString& text) {
    return u'\'' + gsSqlEscape(text) + u'\'';
}
}  // namespace

QString insertRunSql(const StoredRun& r) {
    // The twenty-one arg calls fill %1 to %21 in turn, so their order must follow the column list.
    return QStringLiteral(
               "INSERT INTO T30_成績 (回数, UserID, 日付, 総文字数, 入力文字数, 総単語数, 入力単語数, 文字ミス数, "
               "単語ミス数, 文字正解率, 単語正解率, [文字／秒], [単語／分], 速いKey, 遅いKey, 余分Key, 種別, 総時間, "
               "[Level], Clear, Score) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, "
               "%16, %17, %18, %19, %20, %21)")
        .arg(r.kaisu)
        .arg(r.userId)
        .arg(quoted(r.date))
        .arg(r.sumChar)
        .arg(r.typedChar)
        .arg(r.sumWord)
        .arg(r.typedWord)
        .arg(r.missChar)
        .arg(r.missWord)
        .arg(r.correctChar)
        .arg(r.correctWord)
        .arg(r.cps)
        .arg(r.wpm)
        .arg(quoted(r.fastKey))
        .arg(quoted(r.slowKey))
        .arg(r.yobun)
        .arg(quoted(r.mode))
        .arg(r.totalTime)
        .arg(r.level)
        .arg(quoted(r.clear))
        .arg(r.score);
}

QString insertUserSql(int userId, const QString& name) {
    return QStringLiteral("INSERT INTO T20_名前 ([User-ID], 名前) VALUES (%1, '%2')")
        .arg(userId)
        .arg(gsSqlEscape(name));
}

QStringList userWithRunsSql(int runs) {
    QStringList sql{insertUserSql(1, QStringLiteral("たろう"))};
    // Runs are numbered 1 to runs; zero or less gives the user row alone.
    for (int n = 1; n <= runs; ++n) {
        StoredRun run;
        run.kaisu = n;
        sql << insertRunSql(run);
    }
    return sql;
}

}  // namespace quenor::test
