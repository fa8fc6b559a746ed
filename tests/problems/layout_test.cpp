/*
 * Tests the text layouts that turn a problem's text into display lines joined by "\r\n": word
 * wrap, fixed-width chunks and as-is, chosen by the mode given to gsMondaiBuild. It also tests the
 * word helpers gsWordGet and giWordCount. A FakePlatform is alive during each call, so error boxes
 * are recorded in fake.messages.shown, where the tests check their text, icon, buttons and title.
 */
#include "core/Utilities.h"
#include "problems/TextLayout.h"
#include "support/FakePorts.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <random>

using namespace quenor;

namespace {

// The prompt the word-wrap layout must show when one word, with its space, is wider than the line.
const QString kTooLong = QStringLiteral("Error in gsWordWrapBuild\r\n一行に入りきらない単語が含まれています。");

QString letters(int count, char c = 'a') {
    return QString(count, QChar::fromLatin1(c));
}

TEST(WordWrap, BreaksBeforeTheFirstWordThatNoLongerFits) {
    struct Case {
        QString text;
        qint16 width;
        QString expected;
    };
    const QString three = QStringLiteral("aaaa bbbb cccc");
    // Traced at width 10: "aaaa " and "bbbb " fill 10, and "cccc" would make 14, so it starts line
    // two. At width 8 each word is alone. Words keep their trailing space at the end of a line.
    const Case cases[] = {
        {three, 10, QStringLiteral("aaaa bbbb \r\ncccc")},
        // The last word has no trailing space, so 5 + 4 fit in 9.
        {three, 9, QStringLiteral("aaaa \r\nbbbb cccc")},
        {three, 8, QStringLiteral("aaaa \r\nbbbb \r\ncccc")},
        {three, 54, three},
        {QString(), 54, QString()},
        // A word of exactly the width, its space included, has a line of its own.
        {letters(53) + QStringLiteral(" b"), 54, letters(53) + QStringLiteral(" \r\nb")},
        // Two spaces in a row make a one-space word that may open a line.
        {QStringLiteral("abc  de"), 4, QStringLiteral("abc \r\n de")},
        {QStringLiteral("abc  de"), 5, QStringLiteral("abc  \r\nde")},
    };
    test::FakePlatform fake;
    for (const Case& c : cases) {
        EXPECT_EQ(gsWordWrapBuild(c.text, c.width), c.expected) << c.text.toStdString() << " @" << c.width;
        // Mode LayoutWordWrap of gsMondaiBuild must give the same result.
        EXPECT_EQ(gsMondaiBuild(c.text, c.width, LayoutWordWrap), c.expected);
    }
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST(WordWrap, AWordLongerThanTheWidthStopsTheLayoutWithTheMessage) {
    struct Case {
        QString text;
        qint16 width;
        QString expected;
    };
    // Layout stops at the too-long word: the lines before it are returned with no break added, and
    // anything after it is dropped. At width 0 even the first word is too long.
    const Case cases[] = {
        // 54 letters and the space make 55: only the lines before it remain.
        {QStringLiteral("ab cd ") + letters(54) + QStringLiteral(" ef"), 54, QStringLiteral("ab cd ")},
        {QStringLiteral("aaaa ") + letters(9, 'b') + QStringLiteral(" cc"), 8, QStringLiteral("aaaa ")},
        {QStringLiteral("aaaa bbbb"), 0, QString()},
    };
    for (const Case& c : cases) {
        // A fresh fake for each case, so each case sees exactly one message.
        test::FakePlatform fake;
        EXPECT_EQ(gsWordWrapBuild(c.text, c.width), c.expected);
        ASSERT_EQ(fake.messages.shown.size(), 1);
        EXPECT_EQ(fake.messages.shown[0].prompt, kTooLong);
        EXPECT_EQ(fake.messages.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("エラー"));
    }
}

TEST(CharWrap, CutsChunksOfExactlyTheWidthAndNeverEndsWithABreak) {
    struct Case {
        qint16 width;
        QString expected;
    };
    const QString ten = QStringLiteral("abcdefghij");
    // Chunks of width characters with the remainder last; at widths 5 and 10 the text divides
    // exactly and no break follows the final chunk.
    const Case cases[] = {
        {5, QStringLiteral("abcde\r\nfghij")},
        {4, QStringLiteral("abcd\r\nefgh\r\nij")},
        {3, QStringLiteral("abc\r\ndef\r\nghi\r\nj")},
        {1, QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj")},
        {10, ten},
        {11, ten},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gsCharWrapBuild(ten, c.width), c.expected) << c.width;
        EXPECT_EQ(gsMondaiBuild(ten, c.width, LayoutChunks), c.expected);
    }
    EXPECT_EQ(gsCharWrapBuild(QString(), 5), QString());
}

TEST(CharWrap, AWidthBelowOneGivesTheTextInsteadOfLoopingForever) {
    EXPECT_EQ(gsCharWrapBuild(QStringLiteral("abc"), 0), QStringLiteral("abc"));
    EXPECT_EQ(gsCharWrapBuild(QStringLiteral("abc"), -2), QStringLiteral("abc"));
}

TEST(MondaiBuild, ModeZeroKeepsTheTextAndAnUnknownModeGivesNothingWithTheMessage) {
    test::FakePlatform fake;
    // The as-is mode ignores the width: at width 4 the 14-character text stays on one line.
    EXPECT_EQ(gsMondaiBuild(QStringLiteral("aaaa bbbb cccc"), 4, LayoutAsIs), QStringLiteral("aaaa bbbb cccc"));
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    // Each of these modes is unknown, so the result is empty and one OK box names the mode's
    // number.
    for (const qint16 mode : {qint16(3), qint16(-1), qint16(100)}) {
        fake.messages.shown.clear();
        EXPECT_EQ(gsMondaiBuild(QStringLiteral("aaaa bbbb cccc"), 54, mode), QString());
        ASSERT_EQ(fake.messages.shown.size(), 1);
        EXPECT_EQ(fake.messages.shown[0].prompt,
                  QStringLiteral("Error in:gsMondaiBuild viSwitch=") + QString::number(mode));
        EXPECT_EQ(fake.messages.shown[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("エラー"));
    }
}

TEST(WordGet, AWordCarriesItsTrailingSpaceAndALoneSpaceIsAWord) {
    struct Case {
        QString text;
        qint16 start;
        QString expected;
    };
    const QString ab = QStringLiteral("ab cd");
    // start is 1-based and the word runs from it to the next space, space included. In "ab cd",
    // start 2 gives "b ", start 3 lands on the space and gives " " alone, and start 6 is past the
    // end and gives nothing.
    const Case cases[] = {
        {ab, 1, QStringLiteral("ab ")}, {ab, 2, QStringLiteral("b ")}, {ab, 3, QStringLiteral(" ")},
        {ab, 4, QStringLiteral("cd")},  {ab, 5, QStringLiteral("d")},  {ab, 6, QString()},
        {ab, 100, QString()},           {QString(), 1, QString()},     {QStringLiteral("a  b"), 2, QStringLiteral(" ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gsWordGet(c.text, c.start), c.expected) << c.text.toStdString() << " @" << c.start;
}

TEST(WordCount, CountsRunsOfNonSpaceCharactersHoweverTheyAreSpaced) {
    struct Case {
        QString text;
        qint16 expected;
    };
    // Punctuation counts as word characters, so A! "#$ %&'() is three words; leading, trailing and
    // repeated spaces add none.
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("    "), 0},
        {QStringLiteral("x"), 1},
        {QStringLiteral("ab cd"), 2},
        {QStringLiteral("  ab    cd   "), 2},
        {QStringLiteral("watashi ha kouen de asobimasu"), 5},
        {QStringLiteral("A! \"#$ %&'()"), 3},
    };
    for (const Case& c : cases) EXPECT_EQ(giWordCount(c.text), c.expected) << c.text.toStdString();
}

// Texts like the problem sources make: items of 1 to 12 characters, with the
// odd double space, in every mode and at widths from 1 to 60.
TEST(Layout, RemovingEveryLineBreakGivesTheTextBackAndNoLineIsTooWide) {
    test::FakePlatform fake;
    // A fixed seed makes every round repeatable; about one gap in 17 becomes a double space.
    std::mt19937 gen(20261212);
    std::uniform_int_distribution<int> itemLength(1, 12);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> itemCount(0, 80);
    for (int round = 0; round < 60; ++round) {
        QString text;
        const int items = itemCount(gen);
        for (int i = 0; i < items; ++i) {
            if (i > 0) text += (gen() % 17 == 0) ? QStringLiteral("  ") : QStringLiteral(" ");
            const int n = itemLength(gen);
            for (int k = 0; k < n; ++k) text += QChar(letter(gen));
        }
        // Widths 1 and 8 are below some item lengths, so word wrap often stops there with the
        // message.
        for (const qint16 width : {qint16(1), qint16(8), qint16(13), qint16(54), qint16(60)}) {
            for (const qint16 mode : {LayoutAsIs, LayoutWordWrap, LayoutChunks}) {
                fake.messages.shown.clear();
                const QString display = gsMondaiBuild(text, width, mode);
                // When the layout stops, what was laid out must be the start of the text.
                if (!fake.messages.shown.isEmpty()) {
                    // Only a too-long word may stop the layout, and only in word wrap.
                    ASSERT_EQ(mode, LayoutWordWrap);
                    EXPECT_TRUE(text.startsWith(gsDelCrLf(display)));
                    continue;
                }
                EXPECT_EQ(gsDelCrLf(display), text) << "mode " << mode << " width " << width;
                // Together with the line above, this means the display is the text with only
                // "\r\n" pairs inserted: two characters longer per break.
                EXPECT_EQ(display.size(), text.size() + 2 * display.count(QStringLiteral("\r\n")));
                if (mode == LayoutAsIs) continue;
                // Wrap modes never end with a break, and no line may exceed the width.
                EXPECT_FALSE(display.endsWith(QStringLiteral("\r\n")));
                for (const QString& line : display.split(QStringLiteral("\r\n"))) EXPECT_LE(line.size(), width);
                if (mode == LayoutWordWrap) {
                    // Breaks stand only right before a word.
                    qsizetype at = -1;
                    // Each break must be at the start or right after a space, the end of the word
                    // before it.
                    while ((at = display.indexOf(QStringLiteral("\r\n"), at + 1)) >= 0)
                        EXPECT_TRUE(at == 0 || display[at - 1] == u' ') << display.toStdString();
                }
            }
        }
    }
}

TEST(Layout, TheProblemWidthHoldsSeventyFiveLongWordsOnFiftyFourCharacterLines) {
    test::FakePlatform fake;
    QStringList words;
    // Word lengths cycle from 1 to 14, so the longest with its space is 15, well under 54, and no
    // message is allowed.
    for (int i = 0; i < 75; ++i) words << letters(1 + i % 14, char('a' + i % 26));
    const QString text = words.join(u' ');
    const QString display = gsMondaiBuild(text, 54, LayoutWordWrap);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_EQ(gsDelCrLf(display), text);
    EXPECT_EQ(giWordCount(text), 75);
}

}  // namespace
