#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace quenor {

class Recordset;

// Problem kinds in the order they are submitted: 0 "単語", 1 "文章", 2 "ﾗﾝﾀﾞﾑ".
constexpr qint16 kSubmissionKinds = 3;
constexpr qint16 kSubmissionLevels = 10;
QString kindText(qint16 kindIndex);

// The best cleared run of a user (by name), level and kind; the name is
// quoted so that any name, apostrophes included, is only ever a value.
QString bestScoreStatement(const QString& userName, qint16 level, const QString& kind);

// One row of T30_成績 as it is submitted.
struct BestResult {
    QString date;  // already in its text form
    qint32 allLetters = 0;
    qint32 inputLetters = 0;
    qint32 allWords = 0;
    qint32 inputWords = 0;
    qint32 missLetters = 0;
    qint32 missWords = 0;
    float correctLetters = 0;
    float correctWords = 0;
    float lPerSecond = 0;
    float wPerMinute = 0;
    QString fastKey;
    QString lateKey;
    qint32 surplusKey = 0;
    QString type;
    qint32 allTime = 0;
    qint16 level = 0;
    QString clear;
    qint32 score = 0;
};

// Reads the current row by column name. A Null, a value out of range or a
// column that is missing raises AppError, as typed assignments do.
BestResult readBestResult(const Recordset& rs);

// A run's date as the short date ("2026/12/12"), with " H:mm:ss" after it
// when the value has a time of day.
QString submissionDateText(const QVariant& value);
// A single as the shortest decimal text of up to 7 significant digits.
QString singleText(float value);

// The 21 form fields of one result, in sending order.
QList<QPair<QString, QString>> submissionFields(const QString& userId, const QString& password, const BestResult& r);

// Looks up the best cleared run. True when the query ran (found tells whether
// there was a row); False after the screen's error report.
bool mbGetBestScore(const QString& userName, qint16 level, qint16 kindIndex, bool& found, BestResult& result);

// The ranking server's settings from the management row (empty, 0, empty
// when absent).
QString msGetServerName();
qint16 miGetPortNo();
QString msGetPath();

// "http://host" or "http://host:port": the ranking web host of the links.
QString rankingHost(const QString& serverName, qint16 port);
QString registrationPageUrl(const QString& host);
QString passwordReminderUrl(const QString& host);
// A link that a server's reply may open: http or https, on the configured
// ranking server's host, without a user name. The reply travels as plain HTTP,
// so anyone on the way could put any link into it.
bool isRankingSiteLink(const QString& link, const QString& serverName);
// The ranking page, logged in with the ranking site's ID and password.
QString rankingPageUrl(const QString& host, const QString& userId, const QString& password);

}  // namespace quenor
