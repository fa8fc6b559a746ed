#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quenor {

// Every CP932 byte of the text written as "%" and two upper-case hex digits,
// letters, digits and spaces included ("A" → "%41", "単語" → "%92%50%8C%EA").
QString gsURLEncode(const QString& text);

// The form body of a POST: name=encoded value pairs joined by "&", names as
// they are, in list order. Empty when there are no fields.
QByteArray makePostData(const QStringList& names, const QStringList& values);

}  // namespace quenor
