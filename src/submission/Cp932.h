#pragma once

#include <QByteArray>
#include <QString>

namespace quenor {

// Text on the wire is in the Japanese ANSI code page (CP932, the Windows
// flavour of Shift-JIS: ～ － ① and a plain backslash at 0x5C).

// Characters CP932 cannot hold become "?", as the ANSI conversion does.
QByteArray toCp932(const QString& text);
// Bytes that are no CP932 character become U+FFFD; an incomplete last
// character too.
QString fromCp932(const QByteArray& bytes);

}  // namespace quenor
