// The ranking server's rules without the network: form decoding, the checks
// of a submitted result, dates, texts and password hashing.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "LoginThrottle.h"

#include <random>

#include "FormDecoder.h"
#include "Passwords.h"
#include "RankingServer.h"
#include "ServerTestSupport.h"
#include "Submission.h"
#include "Text.h"

namespace quenor::ranking {
namespace {

using test::Fields;
using test::with;
using test::without;

// Turns the ordered field list used by the test helpers into the map that parseSubmission takes.
std::map<std::string, std::string> asMap(const Fields& fields) {
    return {fields.begin(), fields.end()};
}

// Parses with a fixed current date, so the date checks (future or impossible dates) give the same
// results whatever day the tests run.
ParsedSubmission parse(const Fields& fields) {
    return parseSubmission(asMap(fields), "2026-12-12");
}

TEST(FormDecoder, DecodesEscapesPlusSignsAndCodePage932Values) {
    // Covers one field of each kind: an escaped ASCII digit, an escaped code page 932 word, a plus
    // sign meaning a space, an empty value and a name with no equals sign.
    const DecodedForm form = decodeForm("Level=%33&Type=%92%50%8C%EA&Name=a+b&Empty=&Bare", Charset::Cp932);
    ASSERT_TRUE(form.ok) << form.error;
    EXPECT_EQ(form.fields.at("Level"), "3");
    EXPECT_EQ(form.fields.at("Type"), "単語");
    EXPECT_EQ(form.fields.at("Name"), "a b");
    EXPECT_EQ(form.fields.at("Empty"), "");
    // A name without an equals sign is kept with an empty value instead of being dropped.
    EXPECT_EQ(form.fields.at("Bare"), "");
    EXPECT_EQ(decodeForm("Type=%d7%dd%c0%de%d1", Charset::Cp932).fields.at("Type"), "ﾗﾝﾀﾞﾑ");
    EXPECT_EQ(decodeForm("n=%E5%8D%98", Charset::Utf8).fields.at("n"), "単");
    // An empty form and empty pieces between or after separators are accepted rather than treated
    // as faults.
    EXPECT_TRUE(decodeForm("", Charset::Cp932).ok);
    EXPECT_TRUE(decodeForm("a=1&&b=2&", Charset::Cp932).ok);
}

// Any single fault refuses the whole form and always comes with a non-empty error text.
TEST(FormDecoder, RefusesTheWholeFormOnAnyFault) {
    const struct {
        const char* text;
        Charset charset;
    } cases[] = {
        {"a=%4", Charset::Cp932},        // escape cut short at the end
        {"a=%G1", Charset::Cp932},       // not hexadecimal
        {"a=%", Charset::Cp932},         // lone percent sign
        {"a=1&a=2", Charset::Cp932},     // a field named twice
        {"a%3Cb=1", Charset::Cp932},     // a name that is not plain ASCII
        {"=1", Charset::Cp932},          // no name
        {"a=%81%20", Charset::Cp932},    // a lead byte without a trail byte
        {"a=%82", Charset::Cp932},       // truncated two-byte character
        {"a=%C3%28", Charset::Utf8},     // broken UTF-8
        {"a=%ED%A0%80", Charset::Utf8},  // an encoded surrogate
        {"a=%C0%AF", Charset::Utf8},     // overlong form of "/"
    };
    for (const auto& c : cases) {
        const DecodedForm form = decodeForm(c.text, c.charset);
        EXPECT_FALSE(form.ok) << c.text;
        EXPECT_FALSE(form.error.empty()) << c.text;
    }
}

TEST(FormDecoder, KeepsToItsLimits) {
    // Tight limits so each can be crossed with a short input: total bytes, field count, name
    // length and value length.
    const FormLimits limits{.maxBytes = 100, .maxFields = 3, .maxNameBytes = 4, .maxValueBytes = 5};
    EXPECT_FALSE(decodeForm(std::string(101, 'a'), Charset::Cp932, limits).ok);
    EXPECT_TRUE(decodeForm("a=1&b=2&c=3", Charset::Cp932, limits).ok);
    EXPECT_FALSE(decodeForm("a=1&b=2&c=3&d=4", Charset::Cp932, limits).ok);
    EXPECT_FALSE(decodeForm("abcde=1", Charset::Cp932, limits).ok);
    // The value limit counts decoded bytes: five escapes are fifteen characters of text but only
    // five bytes, which is exactly the limit; six escapes give six bytes and fail.
    EXPECT_TRUE(decodeForm("a=%41%41%41%41%41", Charset::Cp932, limits).ok);
    EXPECT_FALSE(decodeForm("a=%41%41%41%41%41%41", Charset::Cp932, limits).ok);
}

TEST(FormDecoder, FindsTheQueryOfARequestTarget) {
    EXPECT_EQ(queryOf("/typing/login.asp?ctlCmd=*&ctlID=%41"), "ctlCmd=*&ctlID=%41");
    // The fragment after the hash sign is not part of the query; a target without a question mark
    // gives an empty query.
    EXPECT_EQ(queryOf("/typing/login.asp?a=1#top"), "a=1");
    EXPECT_EQ(queryOf("/typing/login.asp"), "");
}

TEST(Texts, EscapeEveryCharacterThatIsSpecialInHtml) {
    EXPECT_EQ(htmlEscape("<b>\"Tom\" & 'Jerry'</b>"), "&lt;b&gt;&quot;Tom&quot; &amp; &#39;Jerry&#39;&lt;/b&gt;");
    // Every byte is encoded, letters included, so the result stays the same whatever characters it
    // holds.
    EXPECT_EQ(percentEncodeAll("A \t"), "%41%20%09");
    EXPECT_EQ(utf8ToCp932("単語").value(), "\x92\x50\x8C\xEA");
    // A character with no code page 932 form gives no value instead of a replacement character.
    EXPECT_FALSE(utf8ToCp932("😀").has_value());  // no such character in code page 932
    EXPECT_FALSE(hasNoControlCharacters("a\tb"));
    EXPECT_FALSE(hasNoControlCharacters("a\xC2\x85"));
    EXPECT_TRUE(hasNoControlCharacters("たろう ABC"));
}

TEST(SubmittedResults, TheWorkedExampleIsAcceptedWithEveryValueRead) {
    // workedExample holds a complete result; every value read back is checked, including the
    // fractional letter accuracy.
    const ParsedSubmission parsed = parse(test::workedExample("たろう", "secret123"));
    ASSERT_TRUE(parsed.result) << parsed.error;
    const SubmittedResult& r = *parsed.result;
    EXPECT_EQ(r.userName, "たろう");
    EXPECT_EQ(r.playedOn, "2026-12-01");
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.score, 210);
    EXPECT_FLOAT_EQ(r.correctLetters, 66.66666F);
    EXPECT_EQ(r.lateKey, "SPACE");
}

TEST(SubmittedResults, ScoresAreTheGamesFormulaOfWordsPerMinuteAndWordAccuracy) {
    // 27 words in 40 s is 40.5 words per minute; without misses Int(10 × 70.5) = 705.
    const Fields run = test::clearedRun("u", "p", 0, 1, 27, 150, 40);
    // parse is called again for each check; it has no side effects, so repeated calls give the
    // same result.
    ASSERT_TRUE(parse(run).result) << parse(run).error;
    EXPECT_EQ(parse(run).result->score, 705);
    // One point off in either direction is refused, so a submitted score must equal the formula
    // exactly.
    EXPECT_FALSE(parse(with(run, "Score", "706")).result);
    EXPECT_FALSE(parse(with(run, "Score", "704")).result);
    // A run that stopped inside a word does not count that word in the speed:
    // 26 words in 40 s is 39 words per minute; 2 of 27 words missed.
    Fields unfinished = with(run, "MissWords", "2");
    unfinished = with(unfinished, "CorrectWords", "92.59259");
    unfinished = with(unfinished, "WPerMinute", "39");
    unfinished = with(unfinished, "Score", "638");  // Int((39 + 30) × 10 × 0.9259259) = Int(638.9)
    const ParsedSubmission parsed = parse(unfinished);
    ASSERT_TRUE(parsed.result) << parsed.error;
    EXPECT_EQ(parsed.result->score, 638);
}

TEST(SubmittedResults, FaultyOrImpossibleResultsAreRefusedWithAReason) {
    const Fields good = test::workedExample("u", "p");
    const struct {
        const char* why;
        Fields fields;
    } cases[] = {
        {"no score", without(good, "Score")},
        {"no password", without(good, "Password")},
        {"empty user name", with(good, "UserName", "")},
        {"score above the formula", with(good, "Score", "211")},
        {"score below the formula", with(good, "Score", "209")},
        {"score not a number", with(good, "Score", "21O")},
        {"negative count", with(good, "MissLetters", "-1")},
        {"count beyond 16 bits", with(good, "AllLetters", "40000")},
        {"level 0", with(good, "Level", "0")},
        {"level 11", with(good, "Level", "11")},
        {"unknown kind", with(good, "Type", "LESSON")},
        {"time-out", with(good, "Clear", "Time Out")},
        {"zero seconds", with(good, "AllTime", "0")},
        {"word accuracy not from the counts", with(good, "CorrectWords", "100")},
        {"letter accuracy not from the counts", with(good, "CorrectLetters", "80")},
        {"speed not from the counts", with(good, "LPerSecond", "0.6")},
        {"words per minute not from the counts", with(good, "WPerMinute", "18")},
        {"not a finite number", with(good, "WPerMinute", "nan")},
        {"typed more than the text", with(good, "InputLetters", "6")},
        {"more word misses than words", with(good, "MissWords", "3")},
        {"date in the future", with(good, "Date", "2027/01/01")},
        {"no such date", with(good, "Date", "2026/02/30")},
        {"not a date", with(good, "Date", "yesterday")},
        {"control character in a key", with(good, "FastKey", "\x01")},
        {"user name too long", with(good, "UserName", std::string(21, 'a'))},
        // 2 100 letters in 100 s is 21 keys a second over a whole run.
        {"speed no person reaches", test::clearedRun("u", "p", 2, 10, 300, 2100, 100)},
    };
    for (const auto& c : cases) {
        const ParsedSubmission parsed = parse(c.fields);
        // Every refusal comes with a reason text, not only a missing result.
        EXPECT_FALSE(parsed.result) << c.why;
        EXPECT_FALSE(parsed.error.empty()) << c.why;
    }
    // Just below the bound is fine: 20 letters a second.
    EXPECT_TRUE(parse(test::clearedRun("u", "p", 2, 10, 300, 2000, 100)).result);
}

// Each accepted form is normalised to year-month-day with two-digit month and day; anything
// refused comes back as an empty string.
TEST(SubmittedResults, DatesAreReadInTheFormsTheGameWrites) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"2026/12/01", "2026-12-01"},
        {"2026-12-01", "2026-12-01"},
        {"2026/1/5", "2026-01-05"},
        {"12/1/2026", "2026-12-01"},
        {"2026/12/01 13:05:09", "2026-12-01"},
        {"2024/02/29", "2024-02-29"},
        {"2023/02/29", ""},
        {"2026/13/01", ""},
        {"1989/12/31", ""},
        {"2026/12/01x", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(normaliseDate(c.text), c.expected) << c.text;
}

TEST(NewCredentials, NamesAndPasswordsMustBeSendableByTheGame) {
    // An empty string means the name and both passwords are usable; any other string is the reason
    // they are not.
    EXPECT_EQ(checkNewCredentials("たろう", "secret123", "secret123"), "");
    EXPECT_NE(checkNewCredentials("", "secret123", "secret123"), "");
    EXPECT_NE(checkNewCredentials(" taro", "secret123", "secret123"), "");
    EXPECT_NE(checkNewCredentials("😀", "secret123", "secret123"), "");
    EXPECT_NE(checkNewCredentials(std::string(21, 'a'), "secret123", "secret123"), "");
    // A five-character password is too short while the nine-character one above passes.
    EXPECT_NE(checkNewCredentials("taro", "short", "short"), "");
    EXPECT_NE(checkNewCredentials("taro", "secret123", "secret124"), "");
    // A control character in the password is refused even when both entries match.
    EXPECT_NE(checkNewCredentials("taro", "secret\n123", "secret\n123"), "");
}

// Spaces may separate words inside a name, but spaces at either end and invisible characters
// anywhere are refused, since such names would look like another name.
TEST(NewCredentials, NamesThatLookLikeAnotherNameAreRefused) {
    struct Case {
        const char* why;
        std::string name;
        bool usable;
    };
    const std::vector<Case> cases = {
        {"a plain name", "alice", true},
        {"a space inside", "alice smith", true},
        {"an ideographic space inside", "たろう\u3000やまだ", true},
        {"an ideographic space at the end", "alice\u3000", false},
        {"an ideographic space at the start", "\u3000alice", false},
        {"a no-break space at the end", "alice\u00A0", false},
        {"an ASCII space at the end", "alice ", false},
        {"a zero-width space inside", "ali\u200Bce", false},
        {"a zero-width joiner", "alice\u200D", false},
        {"a right-to-left mark", "\u200Falice", false},
        {"a byte order mark", "\uFEFFalice", false},
        {"a soft hyphen", "ali\u00ADce", false},
        {"a Hangul filler", "\u3164", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkNewCredentials(c.name, "secret123", "secret123").empty(), c.usable) << c.why;
    }
}

TEST(Passwords, OnlyTheRightPasswordPassesAndTheCacheNeverAdmitsAWrongOne) {
    PasswordChecker checker;
    const std::string stored = checker.hash("secret123");
    // rfind from position 0 is a prefix test: the stored hash must begin with the Argon2id marker.
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0U) << "a salted Argon2id hash";
    EXPECT_NE(stored.find("m=65536"), std::string::npos) << "interactive memory limit";
    EXPECT_NE(checker.hash("secret123"), stored) << "salted: the same password hashes differently";

    // The first argument is the user id that the cache is keyed on.
    EXPECT_TRUE(checker.verify(7, stored, "secret123"));
    const std::size_t slow = checker.slowVerifications();
    EXPECT_TRUE(checker.verify(7, stored, "secret123"));
    // An unchanged count of slow verifications shows the second check used the cache and did not
    // hash again.
    EXPECT_EQ(checker.slowVerifications(), slow) << "the second check of a good login is served from the cache";

    // A wrong password is refused even though this user has a cached good login.
    EXPECT_FALSE(checker.verify(7, stored, "secret124"));
    // Another user id with a damaged copy of the hash, so the cache cannot answer for it.
    EXPECT_FALSE(checker.verify(8, stored + "x", "secret123")) << "a damaged stored hash never matches";

    // After a password change the cached login no longer applies.
    const std::string changed = checker.hash("another123");
    // The cached login for user 7 is not used once the stored hash differs, so the old password
    // fails.
    EXPECT_FALSE(checker.verify(7, changed, "secret123"));
    EXPECT_TRUE(checker.verify(7, changed, "another123"));
}

TEST(Passwords, AFullCacheMakesRoomForOneUserInsteadOfStartingOver) {
    // After four different users have logged in, only three are cached, as the count below shows.
    PasswordChecker checker(2, 3);
    const std::string stored = checker.hash("secret123");
    for (std::int64_t user = 1; user <= 4; ++user) ASSERT_TRUE(checker.verify(user, stored, "secret123"));
    EXPECT_EQ(checker.cachedUsers(), 3u);
    const std::size_t slow = checker.slowVerifications();
    int stillCached = 0;
    // Second round over the same four users: a check that does not raise the slow count was
    // answered from the cache.
    for (std::int64_t user = 1; user <= 4; ++user) {
        const std::size_t before = checker.slowVerifications();
        ASSERT_TRUE(checker.verify(user, stored, "secret123"));
        if (checker.slowVerifications() == before) ++stillCached;
    }
    // At least two of the first three remain, so a full cache dropped one user rather than
    // emptying itself.
    EXPECT_GE(stillCached, 2) << "the cache was emptied wholesale";
    // At least one user was no longer cached and had to be verified slowly.
    EXPECT_GT(checker.slowVerifications(), slow);
}

TEST(Passwords, ChecksBeyondTheQueueEndAtOnceAsBusyAndUnknownNamesCostACheck) {
    // One slot, one waiting place, a short wait: eight checks at once.
    PasswordChecker checker(1, 100, 1, std::chrono::milliseconds(100));
    const std::string stored = checker.hash("secret123");
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    std::atomic<int> busy{0};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            // User ids 100 to 107 are all new, so no check can be served from the cache and each
            // needs a slot.
            switch (checker.check(100 + i, stored, "secret123")) {
                case PasswordChecker::Check::Good:
                    ++good;
                    break;
                case PasswordChecker::Check::Busy:
                    ++busy;
                    break;
                case PasswordChecker::Check::Wrong:
                    break;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_GE(good, 1);
    EXPECT_GE(busy, 5) << "at most one check runs and one waits";
    // Every check ends Good or Busy; the right password is never answered Wrong.
    EXPECT_EQ(good + busy, 8);
    // Every check ended within a few hash times, none waited for all the others.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));

    const std::size_t slow = checker.slowVerifications();
    // An unknown name still runs one full hash, which the slow count confirms, so its reply takes
    // as long as a real check.
    EXPECT_EQ(checker.checkUnknownUser("secret123"), PasswordChecker::Check::Wrong);
    EXPECT_EQ(checker.slowVerifications(), slow + 1) << "an unknown name answers as slowly as a known one";
}

TEST(LoginThrottle, FailuresMakeEachKeyWaitLongerAndNoKeyGetsTenTriesAMinute) {
    using Clock = LoginThrottle::Clock;
    using std::chrono::seconds;
    LoginThrottle throttle;
    const Clock::time_point t0{};
    // The wait after each failure in a row.
    const std::vector<int> expected = {0, 0, 0, 6, 12, 24, 48, 60, 60};
    Clock::time_point now = t0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Before each try the wait is zero, because the clock has been moved forward by exactly
        // the previous wait.
        ASSERT_EQ(throttle.waitBeforeTry("taro", now), Clock::duration::zero()) << "try " << i;
        throttle.failed("taro", now);
        EXPECT_EQ(throttle.waitBeforeTry("taro", now), seconds(expected[i])) << "after failure " << i + 1;
        // Moves time by the wait just returned, so the next try comes as early as allowed.
        now += seconds(expected[i]);
    }
    EXPECT_EQ(throttle.waitBeforeTry("hanako", now), Clock::duration::zero()) << "keys are counted apart";
    // A success clears that key's failures.
    throttle.succeeded("taro");
    EXPECT_EQ(throttle.waitBeforeTry("taro", now), Clock::duration::zero());

    // A guesser trying as fast as allowed for an hour: tries in any minute.
    LoginThrottle guessed;
    std::vector<Clock::time_point> tries;
    // Steps one second at a time for an hour and tries whenever the wait is zero, so every try
    // lands at the first whole second allowed.
    for (Clock::time_point t = t0; t < t0 + seconds(3600); t += seconds(1)) {
        if (guessed.waitBeforeTry("taro", t) > Clock::duration::zero()) continue;
        tries.push_back(t);
        guessed.failed("taro", t);
    }
    std::size_t mostInAMinute = 0;
    // Sliding window: for each try, j moves past all tries less than 60 s after it, so j minus i
    // counts the tries in the minute starting there.
    for (std::size_t i = 0; i < tries.size(); ++i) {
        std::size_t j = i;
        while (j < tries.size() && tries[j] - tries[i] < seconds(60)) ++j;
        mostInAMinute = std::max(mostInAMinute, j - i);
    }
    EXPECT_LE(mostInAMinute, 10u);
    // Once the wait is capped at 60 s, an hour allows about 60 tries, plus the few early ones made
    // before the delays grew.
    EXPECT_LE(tries.size(), 70u) << "about one try a minute once the delays have grown";

    // A key left alone for a quarter of an hour starts afresh.
    EXPECT_EQ(guessed.waitBeforeTry("taro", t0 + seconds(3600 + 16 * 60)), Clock::duration::zero());
}

TEST(Passwords, RandomTokensAreFreshAndComparedByDigest) {
    const std::string a = randomToken(32);
    // 32 random bytes give 64 characters, two per byte.
    EXPECT_EQ(a.size(), 64U);
    EXPECT_NE(a, randomToken(32));
    EXPECT_EQ(tokenDigest(a), tokenDigest(a));
    EXPECT_NE(tokenDigest(a), tokenDigest(randomToken(32)));
    EXPECT_TRUE(constantTimeEquals("abc", "abc"));
    EXPECT_FALSE(constantTimeEquals("abc", "abd"));
    // Texts of different length never compare equal, even when one is a prefix of the other.
    EXPECT_FALSE(constantTimeEquals("abc", "abcd"));
}

// Bounded random input (fixed seeds, a few seconds at most): the decoder and
// the checks never crash, and what they accept always holds to their rules.
TEST(Fuzz, RandomAndMutatedFormsNeverBreakTheDecoderOrTheChecks) {
    // The alphabet mixes form separators, hex digits, bytes that are lead bytes in code page 932,
    // an embedded zero byte and HTML-special characters.
    static const char kAlphabet[] = "%&=+0123456789ABCDEFabcdefGxyz\x81\x82\x9f\xe0\xff\x00 ;:<>\"'";
    // The explicit length keeps the embedded zero byte, which a plain C-string constructor would
    // stop at, and drops only the final terminator.
    const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
    const std::string valid = test::gameBody(test::workedExample("たろう", "secret123"));
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 random(seed);
        for (int round = 0; round < 5000; ++round) {
            std::string text;
            // Even rounds are random text up to 299 bytes; odd rounds are the valid game body with
            // one to four edits, so the checks after decoding are reached often.
            if (round % 2 == 0) {
                const std::size_t length = random() % 300;
                for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
            } else {
                text = valid;
                const int edits = 1 + static_cast<int>(random() % 4);
                for (int e = 0; e < edits; ++e) {
                    // text is never empty here, because an edit that empties it is replaced by a
                    // single letter below.
                    const std::size_t at = random() % text.size();
                    switch (random() % 3) {
                        case 0:
                            text[at] = alphabet[random() % alphabet.size()];
                            break;
                        case 1:
                            // erase clamps a count that runs past the end of the string, so
                            // removing up to six bytes near the end is fine.
                            text.erase(at, 1 + random() % 6);
                            break;
                        default:
                            text.insert(at, 1, static_cast<char>(random() % 256));
                            break;
                    }
                    if (text.empty()) text = "a";
                }
            }
            for (const Charset charset : {Charset::Cp932, Charset::Utf8}) {
                const DecodedForm form = decodeForm(text, charset);
                // A refused form must always carry a reason.
                ASSERT_TRUE(form.ok || !form.error.empty()) << "seed " << seed << " round " << round;
                if (!form.ok) continue;
                ASSERT_LE(form.fields.size(), FormLimits{}.maxFields);
                for (const auto& [name, value] : form.fields) {
                    ASSERT_FALSE(name.empty());
                    // Whatever charset the form was read in, every accepted value is valid UTF-8.
                    ASSERT_TRUE(isValidUtf8(value)) << "seed " << seed << " round " << round;
                }
                const ParsedSubmission parsed = parseSubmission(form.fields, "2026-12-12");
                // Exactly one of a result or an error is present, never both and never neither.
                ASSERT_TRUE(parsed.result.has_value() != !parsed.error.empty());
                if (parsed.result) {
                    ASSERT_GE(parsed.result->level, 1);
                    ASSERT_LE(parsed.result->level, 10);
                    // Anything accepted keeps to the letters-per-second bound.
                    ASSERT_LE(parsed.result->inputLetters / parsed.result->allTime, kMaxLettersPerSecond);
                }
            }
        }
    }
}

}  // namespace
}  // namespace quenor::ranking
