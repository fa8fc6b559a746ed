/*
 * Text helpers for the ranking server: CP932 and UTF-8 conversion through iconv, UTF-8 validation
 * and code-point counting, checks for control and hidden characters, HTML escaping and
 * percent-encoding. Each conversion direction uses one iconv handle per thread, created on first
 * use. utf8ToCp932 validates its input before converting, and any byte sequence iconv refuses
 * yields nullopt.
 */
#include "Text.h"

#include <vector>

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace quenor::ranking {
namespace {

// One converter per thread and direction: iconv handles keep shift state.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> convert(std::string_view input) {
        // Resetting first means an earlier failed call cannot leave shift state behind for this
        // one.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
        // Room for four output bytes per input byte plus 16 for the final flush; if output ran
        // out, iconv would fail and the call would return nullopt.
        std::string output(input.size() * 4 + 16, '\0');
        // iconv's POSIX signature takes char** for its input even though it only reads it, hence
        // the const_cast.
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char* out = output.data();
        std::size_t outLeft = output.size();
        while (inLeft > 0) {
            if (iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
                // Invalid or truncated sequences are refused, never guessed at.
                return std::nullopt;
            }
        }
        // The flush call writes any closing shift sequence the encoding needs.
        if (iconv(handle_, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        // Trims the buffer to the bytes actually written.
        output.resize(output.size() - outLeft);
        return output;
    }

private:
    iconv_t handle_;
};

}  // namespace

std::optional<std::string> cp932ToUtf8(std::string_view bytes) {
    // thread_local gives each thread its own handle; the constructor runs on a thread's first call
    // and may throw from there.
    thread_local Converter converter("UTF-8", "CP932");
    return converter.convert(bytes);
}

std::optional<std::string> utf8ToCp932(std::string_view text) {
    if (!isValidUtf8(text)) return std::nullopt;
    thread_local Converter converter("CP932", "UTF-8");
    return converter.convert(text);
}

// Rejects bad lead bytes, truncated or broken sequences, overlong forms, surrogates and values
// above U+10FFFF. For example, C0 80 decodes to 0, below the two-byte minimum of 0x80, and is
// rejected.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Each length has a smallest value it may encode; anything below it is an overlong form.
        const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Counts every byte that is not a continuation byte; for valid UTF-8 that is the number of code
// points, so "日本" (6 bytes) counts 2.
std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

namespace {

// Decodes by lead-byte ranges without validating, and never reads continuation bytes past the end
// of the text.
std::vector<char32_t> codePoints(std::string_view utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < length && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

bool isUnicodeSpace(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isInvisible(char32_t c) {
    return c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
           c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE0FFF);
}

}  // namespace

bool hasNoHiddenCharacters(std::string_view utf8) {
    const std::vector<char32_t> cps = codePoints(utf8);
    // An empty string has nothing hidden.
    if (cps.empty()) return true;
    // Spaces are refused only at either end, while invisible characters are refused anywhere.
    if (isUnicodeSpace(cps.front()) || isUnicodeSpace(cps.back())) return false;
    for (const char32_t c : cps) {
        if (isInvisible(c)) return false;
    }
    return true;
}

bool hasNoControlCharacters(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Rejects every C0 control, including tab and newline, as well as DEL.
        if (c < 0x20 || c == 0x7F) return false;
        // C1 controls U+0080..U+009F are encoded as C2 80..C2 9F.
        if (c == 0xC2 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return false;
        }
    }
    return true;
}

// Each of the five HTML-special characters becomes its entity; every other byte, multibyte UTF-8
// included, passes through unchanged.
std::string htmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Encodes every byte, letters and digits included, so "A" becomes "%41" and the output is always
// three times the input's length.
std::string percentEncodeAll(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    }
    return out;
}

}  // namespace quenor::ranking
