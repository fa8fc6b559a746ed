/*
 * Turns URL-encoded form text into a map from field name to UTF-8 value, refusing the whole form
 * at the first problem. decodeForm cuts the text at '&' and each piece at its first '='. It
 * unescapes both halves with unescape and checks the name with isPlainName and the sizes against
 * FormLimits. It then converts the value from the requested charset. refuse builds a failed result
 * carrying only the message; queryOf cuts a request target down to the query text that decodeForm
 * takes.
 */
#include "FormDecoder.h"

#include <optional>

#include "Text.h"

namespace quenor::ranking {
namespace {

// Gives 0 to 15 for a hex digit of either case ('b' gives 11) and -1 for any other character.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// '+' becomes a space and "%XX" becomes one byte: "%41" gives 4 * 16 + 1 = 65, 'A'. Every other
// character is copied as it is. The result may hold any byte values, since checking the charset is
// left to decodeForm.
std::optional<std::string> unescape(std::string_view part) {
    std::string bytes;
    bytes.reserve(part.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%') {
            // Needs two characters after '%': "%41" at the end has i = 0 and size 3 and passes,
            // while "%4" has i + 2 = 2 >= 2 and is refused.
            if (i + 2 >= part.size()) return std::nullopt;  // "%4" at the end
            const int high = hexValue(part[i + 1]);
            const int low = hexValue(part[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += c;
        }
    }
    return bytes;
}

// Accepts only ASCII letters, digits, '_', '-' and '.'; an empty name is refused.
bool isPlainName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

DecodedForm refuse(std::string error) {
    DecodedForm form;
    form.error = std::move(error);
    return form;
}

}  // namespace

DecodedForm decodeForm(std::string_view text, Charset charset, const FormLimits& limits) {
    if (text.size() > limits.maxBytes) return refuse("送信データが大きすぎます。");
    DecodedForm form;
    std::size_t start = 0;
    // Using <= lets the piece after a final '&' be looked at. For "a=1&", the second pass finds an
    // empty piece ending at text.size() and stops. Empty text yields one empty piece and an ok
    // form with no fields.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view pair = text.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) {
            if (end == text.size()) break;
            continue;  // "a=1&&b=2": an empty piece carries no field
        }
        // The count is checked before each field is added, so at most maxFields fields are
        // accepted.
        if (form.fields.size() >= limits.maxFields) return refuse("項目が多すぎます。");
        const std::size_t equals = pair.find('=');
        const std::string_view rawName = pair.substr(0, equals);
        const std::string_view rawValue =
            equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1);
        const auto name = unescape(rawName);
        const auto valueBytes = unescape(rawValue);
        if (!name || !valueBytes) return refuse("送信データの符号化が正しくありません。");
        // The name is checked after unescaping, so "%41" is judged as "A".
        if (name->size() > limits.maxNameBytes || !isPlainName(*name)) {
            return refuse("項目名が正しくありません。");
        }
        if (valueBytes->size() > limits.maxValueBytes) return refuse("項目の値が長すぎます。");
        std::optional<std::string> value;
        if (charset == Charset::Cp932) {
            value = cp932ToUtf8(*valueBytes);
        } else if (isValidUtf8(*valueBytes)) {
            value = *valueBytes;
        }
        if (!value) return refuse("文字コードが正しくありません。");
        // emplace does not replace an existing key, so a second field with the same name refuses
        // the form instead of overwriting the first.
        if (!form.fields.emplace(*name, std::move(*value)).second) {
            return refuse("同じ項目が二度送られました。");
        }
        if (end == text.size()) break;
    }
    form.ok = true;
    return form;
}

// "/a?b=c#x" gives "b=c". Only the first '?' splits, and with no '?' the result is empty.
std::string_view queryOf(std::string_view target) {
    const std::size_t question = target.find('?');
    if (question == std::string_view::npos) return {};
    std::string_view query = target.substr(question + 1);
    const std::size_t hash = query.find('#');
    return hash == std::string_view::npos ? query : query.substr(0, hash);
}

}  // namespace quenor::ranking
