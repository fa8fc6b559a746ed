#pragma once

#include <QString>
#include <QVariant>

namespace quenor {

// True for Null, and for a value whose text without surrounding spaces is empty.
bool gbIsBlank(const QVariant& v);
// "null" for a blank value, otherwise its text form (numbers as plain decimal).
QString gsSqlValue(const QVariant& v);
// "null" for a blank value, otherwise "#yyyy-mm-dd#".
QString gsSqlDate(const QVariant& v);
// Text for inside a literal quoted with `quote`: every quote character doubled,
// so a typed value can never end the literal early.
QString gsSqlEscape(const QString& text, QChar quote = u'\'');
// Plain decimal text of a number ("." as point, no exponent).
QString gsPlainNumber(double value);
QString gsPlainNumber(float value);

}  // namespace quenor
