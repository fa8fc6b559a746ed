#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quenor::ranking {

// The game speaks Shift-JIS (code page 932); the pages and the database hold UTF-8.
std::optional<std::string> cp932ToUtf8(std::string_view bytes);
std::optional<std::string> utf8ToCp932(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view text);
// Number of code points of valid UTF-8 text.
std::size_t codePointCount(std::string_view text);
// True when the text holds no C0/C1 control character and no DEL.
bool hasNoControlCharacters(std::string_view utf8);
// A name shows what it is: no Unicode space at either end and no invisible
// character (zero-width, joiners, direction marks, fillers) anywhere, so two
// names that look the same are the same. Expects valid UTF-8.
bool hasNoHiddenCharacters(std::string_view utf8);

// Text safe to put into HTML element content or a quoted attribute.
std::string htmlEscape(std::string_view text);
// Every byte as %XX (upper-case hex), the way the game escapes form values.
std::string percentEncodeAll(std::string_view bytes);

}  // namespace quenor::ranking
