#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace quenor {

class Recordset;

// The three statements of the result screen: the user's newest run, the next
// run after run number viKaisu and the run before it.
QString msLastResultSQL(qint16 viUserID);
QString msNextResultSQL(qint16 viUserID, qint16 viKaisu);
QString msPrevResultSQL(qint16 viUserID, qint16 viKaisu);

// How a run ended, as stored in Clear.
inline const QString ClearValue = QStringLiteral("clear");
inline const QString TimeOutValue = QStringLiteral("Time Out");
// Only the exact "Time Out" counts as a time-out; anything else shows Perfect!.
inline bool isTimeOut(const QString& msClear) {
    return msClear == TimeOutValue;
}

// The text forms of the value labels.
// "yyyy/m/d": four-digit year, month and day without leading zeros.
QString gsResultDate(const QDate& date);
// Format "0.0": one decimal, half away from zero on the stored single value.
QString gsOneDecimal(double value);
// Whole seconds as a time of day "hh:mm:ss"; the hours wrap after 23.
QString gsTotalTime(qint32 seconds);
// A count, followed by "(typed)" when the run timed out: 120(87).
QString gsCountWithTyped(qint32 total, qint32 typed, const QString& msClear);

// The value labels of the result screen, in the order they are filled.
enum class ResultLabel {
    lblName,
    lblDay,
    lblLevel,
    lblNum,
    lblSumChar,
    lblSumWord,
    lblMissChar,
    lblMissWord,
    lblCorrectChar,
    lblCorrectWord,
    lblCharPerSec,
    lblWordPerMin,
    lblFastKey,
    lblSlowKey,
    lblMode,
    lblYobun,
    lblSumTime
};
constexpr int ResultLabelCount = 17;
QString resultLabelName(ResultLabel label);

// Fills the labels from the current row of `rs`, one after another: first
// `storeClear` receives the run's Clear, then `setLabel` each label's text.
// A missing column or a Null value throws AppError where it happens, so the
// labels filled before it keep their new text.
void fillResultLabels(const Recordset& rs, const std::function<void(const QString&)>& storeClear,
                      const std::function<void(ResultLabel, const QString&)>& setLabel);

// The graph mode the result screen opens: 1 random, 2 words, 3 anything else.
qint32 graphModeFor(const QString& lblModeText);

// The praise line of the result sheet: for a cleared run whose word accuracy
// text, read as a number and rounded to the nearest integer (ties to even),
// is greater than 95. Throws AppError when the text is no number.
std::optional<QString> praiseLine(const QString& msClear, const QString& wordAccuracyText);

}  // namespace quenor
