/*
 * Turns the game's posted form fields into a checked SubmittedResult. FieldReader looks up and
 * parses each field, and it keeps only the first failure message, so parseSubmission reads every
 * field and then reports the earliest problem. Once the fields parse, parseSubmission checks text
 * lengths and characters and how the counts relate to each other. It then recomputes the accuracy
 * rates, the speeds and the score from the counts, and it caps the typing speed. Any failure
 * returns a ParsedSubmission with only the error set.
 */
#include "Submission.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>

#include "Text.h"

namespace quenor::ranking {
namespace {

// Default upper bound for every count.
constexpr int kMaxCount = 32767;  // the game keeps its counts in 16-bit integers

class FieldReader {
public:
    explicit FieldReader(const std::map<std::string, std::string>& fields) : fields_(fields) {}

    // A missing field records an error and returns null, so each caller must test the pointer.
    const std::string* text(const char* name) {
        const auto it = fields_.find(name);
        if (it == fields_.end()) {
            fail(std::string("項目 ") + name + " がありません。");
            return nullptr;
        }
        return &it->second;
    }

    // from_chars rejects leading spaces, and ptr != end rejects trailing characters, so "12a" or "
    // 12" fail, as does a value too large for int. A failed count returns 0 and records the
    // message.
    int count(const char* name, int minimum = 0, int maximum = kMaxCount) {
        const std::string* value = text(name);
        if (!value) return 0;
        int number = 0;
        const char* begin = value->data();
        const char* end = begin + value->size();
        const auto [ptr, ec] = std::from_chars(begin, end, number);
        if (value->empty() || ec != std::errc{} || ptr != end || number < minimum || number > maximum) {
            fail(std::string("項目 ") + name + " の値が正しくありません。");
            return 0;
        }
        return number;
    }

    float rate(const char* name, float minimum, float maximum) {
        const std::string* value = text(name);
        if (!value) return 0;
        float number = 0;
        const char* begin = value->data();
        const char* end = begin + value->size();
        // The general format accepts both "95.5" and "9.55e1". "inf" and "nan" parse too, and
        // isfinite then rejects them.
        const auto [ptr, ec] = std::from_chars(begin, end, number, std::chars_format::general);
        if (value->empty() || ec != std::errc{} || ptr != end || !std::isfinite(number) || number < minimum ||
            number > maximum) {
            fail(std::string("項目 ") + name + " の値が正しくありません。");
            return 0;
        }
        return number;
    }

    void fail(std::string message) {
        // Later failures are ignored once one message is kept.
        if (error_.empty()) error_ = std::move(message);
    }
    const std::string& error() const { return error_; }

private:
    const std::map<std::string, std::string>& fields_;
    std::string error_;
};

// A float the game computed and printed with up to 7 significant digits.
bool sameRate(double submitted, double expected) {
    // The tolerance is 1e-4 absolute plus 1e-5 relative; for an expected value of 95.0 a
    // difference of up to 0.00105 passes.
    return std::fabs(submitted - expected) <= 1e-4 + 1e-5 * std::fabs(expected);
}

bool plainText(const std::string& text, std::size_t maxCodePoints) {
    // codePointCount counts characters rather than bytes, so a 20-character limit admits 20 kana
    // even though they take 60 bytes.
    return codePointCount(text) <= maxCodePoints && hasNoControlCharacters(text);
}

}  // namespace

double rawScore(float wordsPerMinute, float correctWords) {
    // Example: 50 words per minute at 90 % word accuracy gives (50 + 30) × 10 × 90 × 0.01 = 720.
    return (static_cast<double>(wordsPerMinute) + 30.0) * 10.0 * static_cast<double>(correctWords) * 0.01;
}

std::string normaliseDate(const std::string& text) {
    // A time after the date is matched but then dropped.
    static const std::regex yearFirst(R"(^(\d{4})[/-](\d{1,2})[/-](\d{1,2})(?: \d{1,2}:\d{2}(?::\d{2})?)?$)");
    static const std::regex yearLast(R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?: \d{1,2}:\d{2}(?::\d{2})?)?$)");
    // Text longer than 32 bytes is rejected before either regex runs.
    if (text.size() > 32) return {};
    std::smatch m;
    int y = 0;
    unsigned mo = 0;
    unsigned d = 0;
    if (std::regex_match(text, m, yearFirst)) {
        // The groups hold only 1 to 4 digits, so stoi cannot overflow.
        y = std::stoi(m[1]);
        mo = static_cast<unsigned>(std::stoi(m[2]));
        d = static_cast<unsigned>(std::stoi(m[3]));
    } else if (std::regex_match(text, m, yearLast)) {
        mo = static_cast<unsigned>(std::stoi(m[1]));
        d = static_cast<unsigned>(std::stoi(m[2]));
        y = std::stoi(m[3]);
    } else {
        return {};
    }
    const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{mo}, std::chrono::day{d}};
    // ok() rejects impossible days such as 2023/02/30; years before 1990 are rejected as well.
    if (!date.ok() || y < 1990) return {};
    char buffer[16];
    // Zero padding gives the fixed yyyy-mm-dd form, so dates compare correctly as text.
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", y, mo, d);
    return buffer;
}

ParsedSubmission parseSubmission(const std::map<std::string, std::string>& fields, const std::string& today) {
    FieldReader read(fields);
    SubmittedResult r;
    ParsedSubmission out;

    if (const auto* name = read.text("UserName")) r.userName = *name;
    if (const auto* password = read.text("Password")) r.password = *password;
    if (const auto* date = read.text("Date")) {
        r.playedOn = normaliseDate(*date);
        // Text comparison with `today` works because both are yyyy-mm-dd; a run dated after today
        // is refused.
        if (r.playedOn.empty() || r.playedOn > today) read.fail("日付が正しくありません。");
    }
    // A minimum of 1 for the problem's letter and word counts rules out empty runs.
    r.allLetters = read.count("AllLetters", 1);
    r.inputLetters = read.count("InputLetters", 1);
    r.allWords = read.count("AllWords", 1);
    r.inputWords = read.count("InputWords");
    r.missLetters = read.count("MissLetters");
    r.missWords = read.count("MissWords");
    // The lower bound is negative because missLetters is not capped by inputLetters: 1 letter with
    // 3 misses gives (1 − 3) / 1 × 100 = −200.
    r.correctLetters = read.rate("CorrectLetters", -3276800.0F, 100.0F);
    r.correctWords = read.rate("CorrectWords", 0.0F, 100.0F);
    r.lettersPerSecond = read.rate("LPerSecond", 0.0F, 1e6F);
    r.wordsPerMinute = read.rate("WPerMinute", 0.0F, 1e7F);
    if (const auto* key = read.text("FastKey")) r.fastKey = *key;
    if (const auto* key = read.text("LateKey")) r.lateKey = *key;
    r.surplusKeys = read.count("SurplusKey");
    if (const auto* kind = read.text("Type")) {
        r.kind = -1;
        // The name must equal one of kKindNames exactly, and its index becomes the stored kind.
        for (int i = 0; i < 3; ++i) {
            if (*kind == kKindNames[i]) r.kind = i;
        }
        if (r.kind < 0) read.fail("種別が正しくありません。");
    }
    // A minimum of 1 keeps the divisions by allTime and by minutes below from dividing by zero.
    r.allTime = read.count("AllTime", 1);
    r.level = read.count("Level", 1, 10);
    // A missing Clear field is already an error from text(); this rejects a field that is present
    // but holds something other than "clear".
    if (const auto* clear = read.text("Clear"); clear && *clear != "clear") {
        read.fail("クリアした記録だけを登録できます。");
    }
    r.score = read.count("Score", 0, 2147483647);
    // Every field has been read at this point, and the first error found is the one reported.
    if (!read.error().empty()) {
        out.error = read.error();
        return out;
    }

    if (r.userName.empty() || !plainText(r.userName, 20) || r.password.empty() || !plainText(r.password, 64)) {
        out.error = "ユーザーIDまたはパスワードの形式が正しくありません。";
        return out;
    }
    if (!plainText(r.fastKey, 8) || !plainText(r.lateKey, 8)) {
        out.error = "キーの値が正しくありません。";
        return out;
    }
    // The counts must nest: typed letters and words within the problem, missed words within typed
    // words, and typed words at most the typed letters.
    if (r.inputLetters > r.allLetters || r.inputWords > r.allWords || r.missWords > r.inputWords ||
        r.inputWords > r.inputLetters) {
        out.error = "入力数が問題の長さと合いません。";
        return out;
    }

    // The rates must be the ones the game derives from the counts.
    const double letters = r.inputLetters;
    // The cast to float reproduces the game's single-precision result before comparing. Example:
    // 200 letters with 10 misses and no surplus keys gives 95.0; with 10 surplus keys it gives 190
    // / 210 × 100 ≈ 90.476.
    const double expectedLetterRate = static_cast<float>((letters - r.missLetters) / (letters + r.surplusKeys) * 100.0);
    const double expectedWordRate =
        r.inputWords == 0 ? 0.0
                          : static_cast<float>(static_cast<double>(r.inputWords - r.missWords) / r.inputWords * 100.0);
    const double expectedPerSecond = static_cast<float>(letters / r.allTime);
    const double minutes = r.allTime / 60.0;
    // A run that stopped inside a word does not count that word as typed.
    const double wpmWhole = static_cast<float>(r.inputWords / minutes);
    // This rate is only accepted when inputWords is above zero, as the check below requires.
    const double wpmUnfinished = static_cast<float>((r.inputWords - 1) / minutes);
    if (!sameRate(r.correctLetters, expectedLetterRate) || !sameRate(r.correctWords, expectedWordRate) ||
        !sameRate(r.lettersPerSecond, expectedPerSecond) ||
        !(sameRate(r.wordsPerMinute, wpmWhole) || (r.inputWords > 0 && sameRate(r.wordsPerMinute, wpmUnfinished)))) {
        out.error = "正解率または速度が入力数と合いません。";
        return out;
    }
    // Example: 1300 letters in 60 s is about 21.7 a second, above the limit of 20, and is refused.
    if (letters / r.allTime > kMaxLettersPerSecond) {
        out.error = "入力速度が人の手で可能な速さを超えています。";
        return out;
    }

    // Int() of the formula evaluated in double precision, or with the
    // products kept in single precision until the final × 0.01 (the two ways
    // the game's arithmetic can go); nothing looser.
    const double inDouble = rawScore(r.wordsPerMinute, r.correctWords);
    // Every step here runs in float arithmetic; only the final × 0.01 is done in double.
    const float product = (r.wordsPerMinute + 30.0F) * 10.0F * r.correctWords;
    const double inSingle = static_cast<double>(product) * 0.01;
    // The score must equal the floor of one of the two results; for the 720 example either path
    // floors to 720.
    if (r.score != std::floor(inDouble) && r.score != std::floor(inSingle)) {
        out.error = "スコアが記録と合いません。";
        return out;
    }
    out.result = std::move(r);
    return out;
}

}  // namespace quenor::ranking
