/*
 * Checks the form encoder and the CP932 converter. gsURLEncode turns text into CP932 bytes and
 * writes every byte as an upper-case %XX escape, letters and digits included. makePostData joins
 * names as written with their encoded values into a request body. fromCp932 and toCp932 map bytes
 * to the Windows forms of characters and back.
 */
#include "submission/Cp932.h"
#include "submission/FormEncoding.h"

#include <gtest/gtest.h>

using namespace quenor;

TEST(FormEncoding, EveryCp932ByteIsWrittenAsAnUpperCaseEscape) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Each case pairs UTF-8 source text with its expected output. One CP932 byte always gives
    // three characters, so 単語, which is four bytes, gives twelve.
    const Case cases[] = {
        {"", ""},
        {"A", "%41"},
        {"a1", "%61%31"},
        {" ", "%20"},
        {"\t", "%09"},
        {"\n", "%0A"},
        {"単語", "%92%50%8C%EA"},
        {"ﾗﾝﾀﾞﾑ", "%D7%DD%C0%DE%D1"},
        {"～－①", "%81%60%81%7C%87%40"},
        {"\\", "%5C"},
        {"%&=", "%25%26%3D"},
        // Characters without a CP932 form become "?", as the ANSI conversion does.
        {"é", "%3F"},
        {"a😀b", "%61%3F%62"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(gsURLEncode(QString::fromUtf8(c.text)), QString::fromLatin1(c.encoded));
    }
}

TEST(FormEncoding, TheBodyJoinsNamesAsTheyAreWithEncodedValues) {
    EXPECT_EQ(
        makePostData({QStringLiteral("Level"), QStringLiteral("Type")}, {QStringLiteral("3"), QStringLiteral("単語")}),
        QByteArray("Level=%33&Type=%92%50%8C%EA"));
    EXPECT_EQ(makePostData({QStringLiteral("Name"), QStringLiteral("Empty")}, {QStringLiteral("x"), QString()}),
              QByteArray("Name=%78&Empty="));
    // No fields give an empty body, not a lone separator or "=".
    EXPECT_EQ(makePostData({}, {}), QByteArray());
}

TEST(Cp932, DecodingGivesBackTheWindowsForms) {
    EXPECT_EQ(fromCp932(QByteArray("\x92\x50\x8C\xEA\x81\x60\x81\x7C\x87\x40\x5C")),
              QString::fromUtf8("単語\uFF5E\uFF0D①\\"));
    // A lone lead byte at the end and an unused byte are replaced, not dropped silently.
    EXPECT_EQ(fromCp932(QByteArray("\x82\xA0\x82")), QString::fromUtf8("あ\uFFFD"));
    EXPECT_EQ(fromCp932(QByteArray("a\xA0z")), QString::fromUtf8("a\uFFFDz"));
    EXPECT_EQ(toCp932(fromCp932(QByteArray("\x82\xA0\x82\xA2"))), QByteArray("\x82\xA0\x82\xA2"));
}
