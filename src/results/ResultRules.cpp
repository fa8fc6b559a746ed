/*
 * Builds the SQL text that picks one stored run of a user, and turns the row it returns into the
 * text of the result screen's value labels. Each statement joins the name and result tables and
 * narrows them to a single run number chosen by a sub-select. fillResultLabels reads the row
 * column by column through small converters that raise AppError on Null or unconvertible values,
 * and hands each text to a caller callback. The other helpers format dates, decimals, times and
 * counts, and derive the graph mode and praise line from label text.
 */
#include "results/ResultRules.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/Lookup.h"

#include <cmath>

namespace quenor {

namespace {

// The user id is written into the text as a number, so it needs no quoting; rows of both tables
// are matched on their user id columns.
QString resultHead(qint16 viUserID) {
    return QStringLiteral(
               "SELECT T20.*\n"
               "      ,T30.*\n"
               "FROM T20_名前 AS T20\n"
               "    ,T30_成績 AS T30\n"
               "WHERE T20.[User-ID]=T30.[UserID]\n"
               "AND T30.UserID = ") +
           QString::number(viUserID);
}

// The head, then the sub-select that picks one run number.
QString resultStatement(qint16 viUserID, const QString& aggregate, const QString& extraCondition) {
    // The sub-select yields one run number. When it finds no row the aggregate is Null, no outer
    // row matches and the statement returns nothing. Example: the run after run 3 of user 5 is MIN
    // of that user's run numbers above 3.
    QString sql = resultHead(viUserID);
    sql += QStringLiteral("\nAND T30.回数 = (\n");
    sql += QStringLiteral("    SELECT ") + aggregate + QStringLiteral("(T301.回数)\n");
    sql += QStringLiteral("    FROM T30_成績 AS T301\n");
    sql += QStringLiteral("    WHERE T301.UserID=") + QString::number(viUserID) + u'\n';
    if (!extraCondition.isEmpty()) sql += extraCondition + u'\n';
    sql += QStringLiteral(");\n");
    return sql;
}

// A stored value as a label shows it; Null cannot become text.
QString plainText(const QVariant& v) {
    const QString text = toText(v);
    if (v.typeId() == QMetaType::Double) {
        // Whole singles (a count stored as a number) read without a fraction.
        const double d = v.toDouble();
        // Example: a stored 42.0 shows as 42, while 42.5 keeps the text from toText; the 1e15
        // bound keeps the value inside qint64.
        if (d == std::trunc(d) && std::abs(d) < 1e15) return QString::number(qint64(d));
    }
    return text;
}

double number(const QVariant& v) {
    const QString text = toText(v);  // raises the Null error
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("型が一致しません。"));
    return d;
}

QDate dateOf(const QVariant& v) {
    toText(v);
    // A date value is taken as is, any other value is parsed as ISO text, and a date-time keeps
    // only its date.
    QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString(), Qt::ISODate);
    if (v.typeId() == QMetaType::QDateTime) d = v.toDateTime().date();
    if (!d.isValid()) throw AppError(err::TypeMismatch, QStringLiteral("型が一致しません。"));
    return d;
}

}  // namespace

QString msLastResultSQL(qint16 viUserID) {
    return resultStatement(viUserID, QStringLiteral("MAX"), {});
}

QString msNextResultSQL(qint16 viUserID, qint16 viKaisu) {
    return resultStatement(viUserID, QStringLiteral("MIN"),
                           QStringLiteral("    AND T301.回数 > ") + QString::number(viKaisu));
}

QString msPrevResultSQL(qint16 viUserID, qint16 viKaisu) {
    return resultStatement(viUserID, QStringLiteral("MAX"),
                           QStringLiteral("    AND T301.回数 < ") + QString::number(viKaisu));
}

QString gsResultDate(const QDate& date) {
    return QStringLiteral("%1/%2/%3").arg(date.year(), 4, 10, QLatin1Char('0')).arg(date.month()).arg(date.day());
}

QString gsOneDecimal(double value) {
    // The stored values are singles: ten times one is exact in a double, so
    // rounding there rounds the stored value itself.
    const double single = double(float(value));
    // Example: 87.25 is exact as a single, times ten is 872.5, and std::round goes half away from
    // zero to 873, giving "87.3".
    double tenths = std::round(single * 10.0);
    // A value such as -0.04 rounds to -0.0 tenths; resetting it prints "0.0".
    if (tenths == 0.0) tenths = 0.0;  // no "-0.0"
    return QString::number(tenths / 10.0, 'f', 1);
}

QString gsTotalTime(qint32 seconds) {
    // Adding a day before the second modulo keeps negative input in range: -1 becomes 86399,
    // "23:59:59"; 90061 becomes 3661, "01:01:01".
    const qint64 ofDay = ((qint64(seconds) % 86400) + 86400) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(ofDay / 3600, 2, 10, QLatin1Char('0'))
        .arg(ofDay / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(ofDay % 60, 2, 10, QLatin1Char('0'));
}

QString gsCountWithTyped(qint32 total, qint32 typed, const QString& msClear) {
    QString text = QString::number(total);
    if (isTimeOut(msClear)) text += u'(' + QString::number(typed) + u')';
    return text;
}

QString resultLabelName(ResultLabel label) {
    static const char* const names[ResultLabelCount] = {
        "lblName",     "lblDay",      "lblLevel",       "lblNum",         "lblSumChar",    "lblSumWord",
        "lblMissChar", "lblMissWord", "lblCorrectChar", "lblCorrectWord", "lblCharPerSec", "lblWordPerMin",
        "lblFastKey",  "lblSlowKey",  "lblMode",        "lblYobun",       "lblSumTime"};
    // The table follows the enum order, so each enum value must keep its name at the same index
    // and ResultLabelCount must match the count.
    return QString::fromLatin1(names[int(label)]);
}

void fillResultLabels(const Recordset& rs, const std::function<void(const QString&)>& storeClear,
                      const std::function<void(ResultLabel, const QString&)>& setLabel) {
    const QString msClear = toText(rs.field(QStringLiteral("Clear")));
    // Clear is handed over before any label, so the caller has it even when a later field throws.
    storeClear(msClear);
    auto field = [&rs](const char* name) { return rs.field(QString::fromUtf8(name)); };
    auto counted = [&](const char* total, const char* typed) {
        const qint32 t = toInt32(field(total));
        // The typed column is read only for a timed-out run, so other runs never need it.
        if (!isTimeOut(msClear)) return gsCountWithTyped(t, 0, msClear);
        return gsCountWithTyped(t, toInt32(field(typed)), msClear);
    };
    setLabel(ResultLabel::lblName, plainText(field("名前")));
    setLabel(ResultLabel::lblDay, gsResultDate(dateOf(field("日付"))));
    setLabel(ResultLabel::lblLevel, plainText(field("Level")));
    // The run number goes through plainText, so a whole number shows without a fraction; RunStore
    // parses this text back into the run number.
    setLabel(ResultLabel::lblNum, plainText(field("回数")));
    setLabel(ResultLabel::lblSumChar, counted("総文字数", "入力文字数"));
    setLabel(ResultLabel::lblSumWord, counted("総単語数", "入力単語数"));
    setLabel(ResultLabel::lblMissChar, plainText(field("文字ミス数")));
    setLabel(ResultLabel::lblMissWord, plainText(field("単語ミス数")));
    setLabel(ResultLabel::lblCorrectChar, gsOneDecimal(number(field("文字正解率"))));
    setLabel(ResultLabel::lblCorrectWord, gsOneDecimal(number(field("単語正解率"))));
    setLabel(ResultLabel::lblCharPerSec, gsOneDecimal(number(field("文字／秒"))));
    setLabel(ResultLabel::lblWordPerMin, gsOneDecimal(number(field("単語／分"))));
    setLabel(ResultLabel::lblFastKey, plainText(field("速いKey")));
    setLabel(ResultLabel::lblSlowKey, plainText(field("遅いKey")));
    setLabel(ResultLabel::lblMode, plainText(field("種別")));
    setLabel(ResultLabel::lblYobun, plainText(field("余分Key")));
    setLabel(ResultLabel::lblSumTime, gsTotalTime(toInt32(field("総時間"))));
}

qint32 graphModeFor(const QString& lblModeText) {
    if (lblModeText == QStringLiteral("ﾗﾝﾀﾞﾑ")) return 1;
    if (lblModeText == QStringLiteral("単語")) return 2;
    return 3;
}

std::optional<QString> praiseLine(const QString& msClear, const QString& wordAccuracyText) {
    // Uppercasing makes "clear" and "CLEAR" match alike.
    if (msClear.toUpper() != QStringLiteral("CLEAR")) return std::nullopt;
    bool ok = false;
    const double accuracy = wordAccuracyText.trimmed().toDouble(&ok);
    if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("型が一致しません。"));
    // Example: "95.5" rounds to even 96 and passes, yet the line shows the floor, 95; "94.5"
    // rounds to 94 and gets no line.
    if (std::nearbyint(accuracy) <= 95.0) return std::nullopt;
    return QStringLiteral("単語正解率 ") + QString::number(qint64(std::floor(accuracy))) +
           QStringLiteral("%  大変良く出来ました。");
}

}  // namespace quenor
