#pragma once

#include <map>
#include <optional>
#include <string>

namespace quenor::ranking {

// Fastest sustained typing we accept, in characters per second over a whole
// run. Record typists stay well below 20 keys a second for a full text.
inline constexpr double kMaxLettersPerSecond = 20.0;

// The kinds of problem, in the game's order, as the game names them.
inline constexpr const char* kKindNames[3] = {"ﾗﾝﾀﾞﾑ", "単語", "文章"};
// Their names on the ranking pages.
inline constexpr const char* kKindTitles[3] = {"ランダム", "単語", "文章"};

// One cleared run as the game posts it (values already converted to UTF-8).
struct SubmittedResult {
    std::string userName;
    std::string password;
    std::string playedOn;  // yyyy-mm-dd
    int allLetters = 0;
    int inputLetters = 0;
    int allWords = 0;
    int inputWords = 0;
    int missLetters = 0;
    int missWords = 0;
    float correctLetters = 0;
    float correctWords = 0;
    float lettersPerSecond = 0;
    float wordsPerMinute = 0;
    std::string fastKey;
    std::string lateKey;
    int surplusKeys = 0;
    int kind = 0;  // index into kKindNames
    int allTime = 0;
    int level = 0;
    int score = 0;
};

struct ParsedSubmission {
    std::optional<SubmittedResult> result;
    std::string error;  // Japanese message for an ERR reply when result is empty
};

// Reads and checks the 21 fields: every number in range, the counts
// consistent with each other, the rates and the score equal to what the game's
// own formulas give for the counts, and a humanly possible speed.
// `today` (yyyy-mm-dd) bounds the run's date.
ParsedSubmission parseSubmission(const std::map<std::string, std::string>& fields, const std::string& today);

// The game's score: Int((words per minute + 30) × 10 × word accuracy × 0.01).
double rawScore(float wordsPerMinute, float correctWords);

// A date as the game writes it ("2026/12/12", "2026-12-12", "12/12/2026",
// optionally followed by a time) as yyyy-mm-dd; empty when not a real date.
std::string normaliseDate(const std::string& text);

}  // namespace quenor::ranking
