/*
 * Converts between QString and CP932 bytes through iconv, with UTF-32LE as the form on the QString
 * side. Each direction keeps one thread-local descriptor, reset before every use. A character or
 * byte sequence that iconv rejects is replaced and skipped, so conversion goes on after it. When
 * iconv cannot be opened, Latin-1 is used instead.
 */
#include "submission/Cp932.h"

#include <QList>

#include <iconv.h>
#include <cerrno>
#include <cstring>
#include <vector>

// toUcs4 yields code points in native order, and they are handed to iconv as UTF-32LE, which
// matches only on a little-endian host.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the conversions read UTF-32LE as native characters");

namespace quenor {

namespace {

// One conversion descriptor per direction and thread: opening one costs far
// more than a short conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() {
        // A conversion broken off by an error may leave shift state behind, and this keeps it from
        // affecting the next call.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        return cd_;
    }

private:
    iconv_t cd_;
};

Converter& encoder() {
    thread_local Converter c("CP932", "UTF-32LE");
    return c;
}

Converter& decoder() {
    thread_local Converter c("UTF-32LE", "CP932");
    return c;
}

}  // namespace

QByteArray toCp932(const QString& text) {
    if (text.isEmpty()) return {};
    Converter& conv = encoder();
    if (!conv.valid()) return text.toLatin1();
    QList<uint> in = text.toUcs4();
    QByteArray out(in.size() * 2 + 8, Qt::Uninitialized);  // at most two bytes per character
    char* src = reinterpret_cast<char*>(in.data());
    size_t srcLeft = size_t(in.size()) * 4;
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    iconv_t cd = conv.get();
    while (srcLeft > 0) {
        // Example: "a😀" gives 8 input bytes and a 12-byte buffer. iconv writes "a" and stops with
        // EILSEQ at the emoji, then the loop writes "?" and skips its 4 bytes, so the result is
        // "a?".
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        // A character without a CP932 form: write "?" and go on with the next.
        if (dstLeft == 0) break;
        *dst++ = '?';
        --dstLeft;
        src += 4;
        srcLeft -= 4;
    }
    out.truncate(dst - out.data());
    return out;
}

QString fromCp932(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    Converter& conv = decoder();
    if (!conv.valid()) return QString::fromLatin1(bytes);
    // The copy gives iconv the non-const char* it requires.
    QByteArray in = bytes;
    std::vector<char32_t> out(size_t(in.size()) + 2);  // at most one character per byte
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = reinterpret_cast<char*>(out.data());
    size_t dstLeft = out.size() * 4;
    iconv_t cd = conv.get();
    constexpr char32_t replacement = U'\uFFFD';
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        if (dstLeft < 4) break;
        memcpy(dst, &replacement, 4);
        dst += 4;
        dstLeft -= 4;
        // One input byte is skipped per rejected sequence, so a lone lead byte at the end (EINVAL)
        // becomes a single U+FFFD.
        ++src;
        --srcLeft;
    }
    return QString::fromUcs4(out.data(), (dst - reinterpret_cast<char*>(out.data())) / 4);
}

}  // namespace quenor
