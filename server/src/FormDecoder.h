#pragma once

#include <map>
#include <string>
#include <string_view>

namespace quenor::ranking {

enum class Charset { Cp932, Utf8 };

// Limits of one form; anything larger is refused rather than truncated.
struct FormLimits {
    std::size_t maxBytes = 8192;
    std::size_t maxFields = 48;
    std::size_t maxNameBytes = 64;
    std::size_t maxValueBytes = 1024;
};

struct DecodedForm {
    bool ok = false;
    std::string error;                          // why the form was refused (Japanese, for the reply)
    std::map<std::string, std::string> fields;  // UTF-8 values by field name
};

// Decodes application/x-www-form-urlencoded text ("a=%41&b=c+d"): "%XX" is a
// byte, "+" a space, every value converted from the charset to UTF-8. A field
// named twice, a broken escape, a name that is not plain ASCII or bytes that
// are not valid in the charset refuse the whole form.
DecodedForm decodeForm(std::string_view text, Charset charset, const FormLimits& limits = {});

// The query part of a request target ("/a?b=c" gives "b=c"; none gives "").
std::string_view queryOf(std::string_view target);

}  // namespace quenor::ranking
