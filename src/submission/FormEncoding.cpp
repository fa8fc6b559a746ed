/*
 * Builds CP932 percent-encoded form bodies. Each value is converted to CP932 and every byte is
 * escaped, then the name=value pairs are joined in list order.
 */
#include "submission/FormEncoding.h"

#include "submission/Cp932.h"

namespace quenor {

QString gsURLEncode(const QString& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = toCp932(text);
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.append(u'%');
        out.append(QLatin1Char(hex[b >> 4]));
        out.append(QLatin1Char(hex[b & 0x0F]));
    }
    return out;
}

QByteArray makePostData(const QStringList& names, const QStringList& values) {
    QString text;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!text.isEmpty()) text.append(u'&');
        text.append(names[i]);
        text.append(u'=');
        // A name without a matching value gets an empty one: names {"a","b"} with values {"x"}
        // give "a=%78&b=".
        text.append(gsURLEncode(i < values.size() ? values[i] : QString()));
    }
    // Everything but the names is ASCII by now; names go out in CP932 too.
    return toCp932(text);
}

}  // namespace quenor
