#pragma once

#include <QString>

namespace quenor {

// A uniform whole number from viLower to viUpper, both included (upper bound
// first). The span is 16-bit arithmetic: an overflow raises AppError.
qint32 glRandom(qint16 viUpper, qint16 viLower);
// The text without any CR or LF.
QString gsDelCrLf(const QString& vsText);

}  // namespace quenor
