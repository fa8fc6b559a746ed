#pragma once

#include <QString>
#include <QVariant>

namespace quenor {

// One value from the first (or, with last = true, the last) row of a
// statement, converted to the receiver's type. True when the statement
// yields a row; False without a box when it yields none; False after the
// "Error in:Err_gbDLookUp" box when anything fails (the receiver then keeps
// its value). A null receiver only tests for rows.
bool gbDLookUp(const QString& sql, QVariant* rvValue = nullptr, bool last = false);
bool gbDLookUp(const QString& sql, qint16* rvValue, bool last = false);
bool gbDLookUp(const QString& sql, qint32* rvValue, bool last = false);
bool gbDLookUp(const QString& sql, QString* rvValue, bool last = false);

// Conversions of a field value into a typed variable; Null, a value out of
// range or text that is no number raise the errors a typed assignment does.
qint16 toInt16(const QVariant& v);
qint32 toInt32(const QVariant& v);
QString toText(const QVariant& v);

}  // namespace quenor
