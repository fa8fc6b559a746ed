/*
 * Reads one field through the shared lookUp helper. lookUp opens a connection, runs the statement
 * and passes the chosen row's first field to a store callback. The typed overloads differ only in
 * the conversion that callback applies. Whole-number conversions go through toWhole, which rounds
 * and range-checks, and every failure surfaces as an AppError.
 */
#include "core/Lookup.h"

#include "core/Database.h"
#include "core/MessageBox.h"

#include <cmath>
#include <functional>
#include <limits>

namespace quenor {

namespace {

void requireValue(const QVariant& v) {
    // Both an invalid QVariant and a SQL NULL count as a misused Null.
    if (!v.isValid() || v.isNull()) throw AppError(err::InvalidUseOfNull, QStringLiteral("Null の使い方が不正です。"));
}

qint64 toWhole(const QVariant& v, qint64 low, qint64 high) {
    requireValue(v);
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("型が一致しません。"));
    // Whole-number variables round half to even, as a typed assignment does.
    const double rounded = std::nearbyint(d);
    if (rounded < double(low) || rounded > double(high))
        throw AppError(err::Overflow, QStringLiteral("オーバーフローしました。"));
    return qint64(rounded);
}

bool lookUp(const QString& sql, bool last, const std::function<void(const QVariant&)>& store) {
    bool result = false;
    try {
        Connection db = Connection::open();
        Recordset rs = db.openRecordset(sql);
        // When there is no store callback, this is only a test for whether a row exists.
        if (rs.recordCount() > 0) {
            if (store) {
                if (last) rs.moveLast();
                // A conversion failure thrown by store is caught just like a database error.
                // Because the receiver is assigned only after its conversion succeeds, it keeps
                // its old value.
                store(rs.field(0));
            }
            result = true;
        }
    } catch (const AppError& e) {
        giMsgBox(errorTextA(QStringLiteral("Err_gbDLookUp"), e.description()));
        result = false;
    }
    return result;
}

}  // namespace

qint16 toInt16(const QVariant& v) {
    return qint16(toWhole(v, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

qint32 toInt32(const QVariant& v) {
    return qint32(toWhole(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

QString toText(const QVariant& v) {
    requireValue(v);
    return v.toString();
}

bool gbDLookUp(const QString& sql, QVariant* rvValue, bool last) {
    if (!rvValue) return lookUp(sql, last, nullptr);
    return lookUp(sql, last, [rvValue](const QVariant& v) { *rvValue = v; });
}

bool gbDLookUp(const QString& sql, qint16* rvValue, bool last) {
    if (!rvValue) return lookUp(sql, last, nullptr);
    return lookUp(sql, last, [rvValue](const QVariant& v) { *rvValue = toInt16(v); });
}

bool gbDLookUp(const QString& sql, qint32* rvValue, bool last) {
    if (!rvValue) return lookUp(sql, last, nullptr);
    return lookUp(sql, last, [rvValue](const QVariant& v) { *rvValue = toInt32(v); });
}

bool gbDLookUp(const QString& sql, QString* rvValue, bool last) {
    if (!rvValue) return lookUp(sql, last, nullptr);
    return lookUp(sql, last, [rvValue](const QVariant& v) { *rvValue = toText(v); });
}

}  // namespace quenor
