/*
 * Table-driven tests of the kana module: how defaultRomaji spells a whole reading, which spellings
 * syllables accepts for each piece of a reading, and the errors KanaTable::parse gives. Input that
 * is not kana and bad table rows must throw AppError, and parse errors must begin with the file
 * name and line.
 */
#include "problems/Kana.h"
#include "core/AppError.h"

#include <gtest/gtest.h>

using namespace quenor;

namespace {

TEST(DefaultRomaji, SpellsAReadingTheWayTheMaterialIsWritten) {
    struct Case {
        const char16_t* reading;
        const char* romaji;
    };
    const Case cases[] = {
        {u"がっこう", "gakkou"},         // っ doubles the next consonant
        {u"しゅっちょう", "shucchou"},   // ... the first letter of ch
        {u"しんぶん", "shinbun"},        // ん before a consonant
        {u"げんいん", "gennin"},         // ん before a vowel
        {u"きんようび", "kinnyoubi"},    // ... before a y-kana
        {u"こんにちは", "konnnichiha"},  // ... before an n-kana; は as written
        {u"ほん", "hon"},                // ... at the end
        {u"じしょ", "jisho"},            // Hepburn consonants and small kana
        {u"ちゃいろ", "chairo"},
        {u"はなぢ", "hanaji"},
        {u"つづく", "tsuzuku"},
        {u"ラーメン", "raamen"},  // katakana; ー repeats the vowel
        {u"オーストラリア", "oosutoraria"},
        {u"ローマじ", "roomaji"},
        {u"ソファー", "sofaa"},  // small kana of loanwords
        {u"フォーク", "fooku"},
        {u"となり の ひと", "tonari no hito"},  // spaces stay; ん before a space
        {u"ほん を よみます", "hon wo yomimasu"},
    };
    // The romaji also serves as the failure label, so a mismatch names its case.
    for (const Case& c : cases)
        EXPECT_EQ(kana::defaultRomaji(QString::fromUtf16(c.reading)), QString::fromLatin1(c.romaji)) << c.romaji;
}

TEST(DefaultRomaji, RefusesAReadingThatIsNotKana) {
    // Kanji, a trailing Latin letter and half-width katakana each make the whole reading fail with
    // AppError.
    for (const char16_t* reading : {u"学校", u"がっこうX", u"ｶﾞｯｺｳ"})
        EXPECT_THROW(kana::defaultRomaji(QString::fromUtf16(reading)), AppError);
}

// The syllable of `reading` that holds `kana`.
kana::Syllable syllableOf(const char16_t* reading, const char16_t* kana) {
    // The first syllable whose kana matches is used, so a reading that holds the kana twice is
    // judged on its first.
    for (const kana::Syllable& s : kana::syllables(QString::fromUtf16(reading)))
        if (s.kana == QString::fromUtf16(kana)) return s;
    // A default-constructed Syllable is returned when nothing matches.
    return {};
}

TEST(Syllables, KnowEveryCommonSpellingAndRefuseTheOnesThatWouldJoinTheNextKana) {
    struct Case {
        const char16_t* reading;
        const char16_t* kana;
        QStringList accepted;
        QStringList refused;
    };
    // The ん rows show the rule in the test's name: a lone "n" is accepted only before a consonant,
    // because before a vowel, a y-kana or an n-kana it would join the next kana. Likewise っこ is
    // one syllable typed whole, so "ko" and "tko" are refused.
    const Case cases[] = {
        {u"すし", u"し", {"shi", "si", "ci"}, {"sh", "hi"}},
        {u"ちず", u"ち", {"chi", "ti"}, {"ci"}},
        {u"つき", u"つ", {"tsu", "tu"}, {"su"}},
        {u"ふね", u"ふ", {"fu", "hu"}, {}},
        {u"じしょ", u"しょ", {"sho", "syo", "shixyo", "silyo", "cixyo"}, {"so"}},
        {u"おちゃ", u"ちゃ", {"cha", "tya", "cya", "chixya", "tilya"}, {"ca"}},
        {u"じゃま", u"じゃ", {"ja", "zya", "jya", "jixya"}, {"za"}},
        {u"しんぶん", u"ん", {"n", "nn", "n'", "xn"}, {}},
        {u"きんようび", u"ん", {"nn", "n'", "xn"}, {"n"}},
        {u"げんいん", u"ん", {"nn"}, {"n"}},
        {u"おんな", u"ん", {"nn"}, {"n"}},
        {u"がっこう", u"っこ", {"kko", "cco", "xtuko", "ltuko", "xtsuko", "ltsuko"}, {"ko", "tko"}},
        {u"ラーメン", u"ー", {"a", "-"}, {"aa"}},
        {u"かさ", u"か", {"ka", "ca"}, {}},
        {u"くつ", u"く", {"ku", "cu", "qu"}, {}},
        {u"せき", u"せ", {"se", "ce"}, {}},
        {u"ほん を", u"を", {"wo"}, {"o"}},
        {u"ちぇ", u"ちぇ", {"che", "tye", "cye"}, {}},
        {u"ぁ", u"ぁ", {"xa", "la"}, {}},
    };
    for (const Case& c : cases) {
        const kana::Syllable s = syllableOf(c.reading, c.kana);
        SCOPED_TRACE(QString::fromUtf16(c.reading).toStdString());
        ASSERT_FALSE(s.accepted.isEmpty());
        EXPECT_EQ(s.accepted.front(), s.spelling);  // the game's own spelling leads
        // Only the listed spellings are checked; the syllable may accept others as well.
        for (const QString& a : c.accepted) EXPECT_TRUE(s.accepted.contains(a)) << a.toStdString();
        for (const QString& r : c.refused) EXPECT_FALSE(s.accepted.contains(r)) << r.toStdString();
    }
}

TEST(KanaTable, RefusesARowWithoutSpellingsOrListedTwiceNamingItsLine) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"# c\n\xe3\x81\x82\ta\n\xe3\x81\x82\ta\n", "KanaTable.txt:3:"},
        {"\xe3\x81\x82\n", "KanaTable.txt:1:"},
        {"\xe3\x81\x82\t \n", "KanaTable.txt:1:"},
    };
    for (const auto& c : cases) {
        try {
            // A parse that returns is a failure; the error must name the line at fault.
            kana::KanaTable::parse(QString::fromUtf8(c.text));
            ADD_FAILURE() << c.text;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().startsWith(QString::fromLatin1(c.line))) << e.description().toStdString();
        }
    }
}

}  // namespace
