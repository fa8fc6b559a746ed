#include "core/Utilities.h"

#include "core/AppError.h"
#include "core/Platform.h"

#include <cmath>
#include <limits>

namespace quenor {

qint32 glRandom(qint16 viUpper, qint16 viLower) {
    const int span = int(viUpper) - int(viLower) + 1;
    if (span > std::numeric_limits<qint16>::max() || span < std::numeric_limits<qint16>::min())
        throw AppError(err::Overflow, QStringLiteral("オーバーフローしました。"));
    const float r = platform().random->next();
    // Single-precision arithmetic would round span * r + lower up to
    // upper + 1 for r just below 1; double keeps every draw inside the range.
    return qint32(std::floor(double(span) * double(r) + double(viLower)));
}

QString gsDelCrLf(const QString& vsText) {
    QString out;
    out.reserve(vsText.size());
    for (const QChar c : vsText)
        if (c != u'\r' && c != u'\n') out += c;
    return out;
}

}  // namespace quenor
