/*
 * Reads a player's best cleared result from the local database and turns it into the form fields
 * sent to the ranking server, and builds that server's page addresses. mbGetBestScore builds its
 * query with bestScoreStatement and converts the first row through readBestResult.
 * submissionFields then renders the resulting BestResult as name and value pairs. rankingHost
 * builds the host that the three page-address builders take, and isRankingSiteLink checks a link
 * against the configured server name.
 */
#include "submission/BestScore.h"

#include <QUrl>

#include "core/AppError.h"
#include "core/Database.h"
#include "core/Lookup.h"
#include "core/MessageBox.h"
#include "core/SqlLiterals.h"
#include "submission/FormEncoding.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace quenor {

namespace {

// Null or unset values throw before any conversion. A finite value beyond float's largest
// magnitude throws instead of becoming infinity, while infinity and NaN pass through. For example,
// 1e39 throws and 3.5 returns 3.5f.
float toSingle(const QVariant& v) {
    if (!v.isValid() || v.isNull()) throw AppError(err::InvalidUseOfNull, QStringLiteral("Null の使い方が不正です。"));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) throw AppError(13, QStringLiteral("型が一致しません。"));
    if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()))
        throw AppError(err::Overflow, QStringLiteral("オーバーフローしました。"));
    return float(d);
}

}  // namespace

// Indexes 0, 1 and 2 give the three stored kind texts; any other index gives an empty string.
QString kindText(qint16 kindIndex) {
    switch (kindIndex) {
        case 0:
            return QStringLiteral("単語");
        case 1:
            return QStringLiteral("文章");
        case 2:
            return QStringLiteral("ﾗﾝﾀﾞﾑ");
        default:
            return {};
    }
}

// Selects this user's clear rows at the given level and kind whose score equals the user's highest
// clear score at that same level and kind, so a tie returns several rows. Name and kind go through
// gsSqlEscape, and the level is inserted as a bare number.
QString bestScoreStatement(const QString& userName, qint16 level, const QString& kind) {
    const QString name = gsSqlEscape(userName);
    const QString lv = QString::number(level);
    const QString k = gsSqlEscape(kind);
    return QStringLiteral(
               "SELECT S.* FROM T20_名前 AS N, T30_成績 AS S\n"
               "WHERE N.USER－ID = S.USERID\n"
               "  AND N.名前 = '") +
           name + QStringLiteral("'\n  AND S.LEVEL = ") + lv + QStringLiteral("\n  AND S.種別 = '") + k +
           QStringLiteral(
               "'\n"
               "  AND S.Clear = 'clear'\n"
               "  AND S.SCORE = (\n"
               " SELECT MAX(Z.SCORE) FROM T20_名前 AS Y, T30_成績 AS Z\n"
               " WHERE Y.USER－ID = Z.USERID\n"
               "   AND Y.名前 = '") +
           name + QStringLiteral("'\n   AND Z.LEVEL = ") + lv +
           QStringLiteral("\n   AND Z.Clear = 'clear'\n   AND Z.種別 = '") + k + QStringLiteral("')");
}

QString submissionDateText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        throw AppError(err::InvalidUseOfNull, QStringLiteral("Null の使い方が不正です。"));
    QDateTime when;
    if (value.typeId() == QMetaType::QDate) {
        when = QDateTime(value.toDate(), QTime(0, 0));
    } else if (value.typeId() == QMetaType::QDateTime) {
        when = value.toDateTime();
    } else {
        // Plain text is tried first as an ISO date-time, then in the space-separated form, and
        // last as a bare ISO date taken at midnight.
        const QString text = value.toString().trimmed();
        when = QDateTime::fromString(text, Qt::ISODate);
        if (!when.isValid()) when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!when.isValid()) {
            const QDate day = QDate::fromString(text, Qt::ISODate);
            if (day.isValid()) when = QDateTime(day, QTime(0, 0));
        }
    }
    if (!when.isValid()) throw AppError(13, QStringLiteral("型が一致しません。"));
    // The players' short date (Japanese): year/month/day.
    QString text = when.date().toString(QStringLiteral("yyyy/MM/dd"));
    // A midnight time is left off, so date-only values give just year/month/day; any other time
    // follows with an unpadded hour, such as 9:05:07.
    if (when.time() != QTime(0, 0)) text += u' ' + when.time().toString(QStringLiteral("H:mm:ss"));
    return text;
}

QString singleText(float value) {
    return gsPlainNumber(value);
}

// submissionDateText and toSingle throw AppError on null or unreadable values, and the exception
// leaves this function; mbGetBestScore's trap reports it.
BestResult readBestResult(const Recordset& rs) {
    BestResult r;
    r.date = submissionDateText(rs.field(QStringLiteral("日付")));
    r.allLetters = toInt32(rs.field(QStringLiteral("総文字数")));
    r.inputLetters = toInt32(rs.field(QStringLiteral("入力文字数")));
    r.allWords = toInt32(rs.field(QStringLiteral("総単語数")));
    r.inputWords = toInt32(rs.field(QStringLiteral("入力単語数")));
    r.missLetters = toInt32(rs.field(QStringLiteral("文字ミス数")));
    r.missWords = toInt32(rs.field(QStringLiteral("単語ミス数")));
    r.correctLetters = toSingle(rs.field(QStringLiteral("文字正解率")));
    r.correctWords = toSingle(rs.field(QStringLiteral("単語正解率")));
    r.lPerSecond = toSingle(rs.field(QStringLiteral("文字／秒")));
    r.wPerMinute = toSingle(rs.field(QStringLiteral("単語／分")));
    r.fastKey = toText(rs.field(QStringLiteral("速いKey")));
    r.lateKey = toText(rs.field(QStringLiteral("遅いKey")));
    r.surplusKey = toInt32(rs.field(QStringLiteral("余分Key")));
    r.type = toText(rs.field(QStringLiteral("種別")));
    r.allTime = toInt32(rs.field(QStringLiteral("総時間")));
    r.level = toInt16(rs.field(QStringLiteral("Level")));
    r.clear = toText(rs.field(QStringLiteral("Clear")));
    r.score = toInt32(rs.field(QStringLiteral("Score")));
    return r;
}

// Pairs keep this order. Counts are formatted with QString::number, the four rates go through
// singleText, and text columns are passed as stored, with no encoding here.
QList<QPair<QString, QString>> submissionFields(const QString& userId, const QString& password, const BestResult& r) {
    const auto n = [](qint32 v) { return QString::number(v); };
    return {
        {QStringLiteral("UserName"), userId},
        {QStringLiteral("Password"), password},
        {QStringLiteral("Date"), r.date},
        {QStringLiteral("AllLetters"), n(r.allLetters)},
        {QStringLiteral("InputLetters"), n(r.inputLetters)},
        {QStringLiteral("AllWords"), n(r.allWords)},
        {QStringLiteral("InputWords"), n(r.inputWords)},
        {QStringLiteral("MissLetters"), n(r.missLetters)},
        {QStringLiteral("MissWords"), n(r.missWords)},
        {QStringLiteral("CorrectLetters"), singleText(r.correctLetters)},
        {QStringLiteral("CorrectWords"), singleText(r.correctWords)},
        {QStringLiteral("LPerSecond"), singleText(r.lPerSecond)},
        {QStringLiteral("WPerMinute"), singleText(r.wPerMinute)},
        {QStringLiteral("FastKey"), r.fastKey},
        {QStringLiteral("LateKey"), r.lateKey},
        {QStringLiteral("SurplusKey"), n(r.surplusKey)},
        {QStringLiteral("Type"), r.type},
        {QStringLiteral("AllTime"), n(r.allTime)},
        {QStringLiteral("Level"), n(r.level)},
        {QStringLiteral("Clear"), r.clear},
        {QStringLiteral("Score"), n(r.score)},
    };
}

bool mbGetBestScore(const QString& userName, qint16 level, qint16 kindIndex, bool& found, BestResult& result) {
    // Both outputs are reset first, so found stays false and result keeps its defaults unless a
    // row is actually read.
    result = BestResult{};
    found = false;
    try {
        // Opening the database belongs to the same trap: a missing or busy
        // file ends the submission with this report too.
        Connection db = Connection::open();
        Recordset rs = db.openRecordset(bestScoreStatement(userName, level, kindText(kindIndex)));
        // Only the first of several tied best rows is used. With no row, found stays false and the
        // call still returns true.
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            result = readBestResult(rs);
            found = true;
        }
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextB(QStringLiteral("frmSend"), QStringLiteral("mbGetBestScore"), e.number(), e.description()));
        found = false;
        return false;
    }
}

QString msGetServerName() {
    // Each of these three getters starts from an empty string or 0, which the caller gets unless
    // gbDLookUp writes a value.
    QString value;
    gbDLookUp(QStringLiteral("SELECT SERVERNAME FROM T50_KANRIMST"), &value);
    return value;
}

qint16 miGetPortNo() {
    qint16 value = 0;
    gbDLookUp(QStringLiteral("SELECT PORTNO FROM T50_KANRIMST"), &value);
    return value;
}

QString msGetPath() {
    QString value;
    gbDLookUp(QStringLiteral("SELECT PATH FROM T50_KANRIMST"), &value);
    return value;
}

QString rankingHost(const QString& serverName, qint16 port) {
    QString host = QStringLiteral("http://") + serverName;
    if (port != 0) host += u':' + QString::number(quint16(port));
    return host;
}

bool isRankingSiteLink(const QString& link, const QString& serverName) {
    const QUrl url(link, QUrl::StrictMode);
    // An unparsable link or an empty server name never matches.
    if (!url.isValid() || serverName.isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) return false;
    // A link carrying user info is refused even when its host matches.
    if (!url.userInfo().isEmpty()) return false;
    // QUrl lowers the host and takes the brackets off an IPv6 address.
    QString expected = serverName.toLower();
    if (expected.startsWith(u'[') && expected.endsWith(u']')) expected = expected.mid(1, expected.size() - 2);
    // Only scheme, user info and host are checked, so any path, port or query is accepted. A
    // configured "[::1]" is compared as "::1".
    return url.host() == expected;
}

QString registrationPageUrl(const QString& host) {
    return host + QStringLiteral("/typing/newuser.asp");
}

QString passwordReminderUrl(const QString& host) {
    return host + QStringLiteral("/typing/passsend.asp");
}

QString rankingPageUrl(const QString& host, const QString& userId, const QString& password) {
    // User id and password are each passed through gsURLEncode before being joined in; the other
    // parameters are fixed text.
    return host + QStringLiteral("/typing/login.asp") + QStringLiteral("?ctlCmd=*&ctlID=") + gsURLEncode(userId) +
           QStringLiteral("&ctlPass=") + gsURLEncode(password) + QStringLiteral("&ctlReturn=Ranking.asp");
}

}  // namespace quenor
