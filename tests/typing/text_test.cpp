/*
 * Tests TypeText, the model of a typing problem. mzRtcSet loads a text as one cell per character,
 * and mzRtcChange feeds judged key codes in order. The tests then read back each cell's colour and
 * underscore, along with the cursor miDispPos, the line count miLineCnt and the window start
 * miDispTop. The free helpers for window start, line breaks and cell position are checked against
 * the same texts. Painting and font sizing are checked by drawing into a QImage and measuring
 * glyph advances. A FakePlatform captures message prompts so the report for an unknown code can be
 * inspected.
 */
#include "typing/TypeText.h"

#include "support/FakePorts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// Eight lines of the layout "wNN " + CR LF (line 1 starts at offset 0, each
// line is 6 characters with its break).
QString eightLines() {
    QStringList lines;
    // The arg call pads i to two digits, so lines read "w01 " to "w08 ". Joined with CR LF, each
    // line starts six characters after the previous one: 0, 6, 12 and so on.
    for (int i = 1; i <= 8; ++i) lines << QStringLiteral("w%1 ").arg(i, 2, 10, QChar(u'0'));
    return lines.join(QStringLiteral("\r\n"));
}

TEST(TypingText, AFreshProblemIsWhiteWithGreyUnderscoresForSpaces) {
    TypeText t;
    t.mzRtcSet(QStringLiteral("ab cd \r\nef"));
    // "ab cd \r\nef" has ten characters, so the CR and the LF each get a cell as well.
    ASSERT_EQ(t.cells().size(), 10u);
    for (const auto& c : t.cells()) {
        if (c.ch == u' ') {
            EXPECT_TRUE(c.underscore);
            EXPECT_EQ(c.colour, textColour::Grey);
        } else {
            EXPECT_FALSE(c.underscore);
            EXPECT_EQ(c.colour, textColour::White);
        }
    }
    // Window lines show each space as "_" and leave out the break characters.
    EXPECT_EQ(t.windowLines(), (QStringList{QStringLiteral("ab_cd_"), QStringLiteral("ef")}));
    // The cursor is one-based, so 1 means the first cell is the next to type.
    EXPECT_EQ(t.miDispPos(), 1);
}

TEST(TypingText, EachHistoryCodeColoursTheCharacterAsItsStoryTells) {
    test::FakePlatform fake;
    struct Case {
        const char* name;
        QList<qint16> codes;  // keys judged on the first character, in order
        QColor colour;
        bool underscore;
        qint16 posAfter;
    };
    // Going by the case names, code 0 is right at once, 2 a first miss, 3 a further miss and 1
    // right after misses. Only a right key moves the cursor from 1 to 2.
    const Case letter[] = {
        {"right at once", {0}, textColour::Green, false, 2},
        {"first miss", {2}, textColour::Red, false, 1},
        {"further miss", {2, 3}, textColour::Red, false, 1},
        {"right after misses", {2, 3, 1}, textColour::Orange, false, 2},
    };
    for (const auto& c : letter) {
        SCOPED_TRACE(c.name);
        TypeText t;
        t.mzRtcSet(QStringLiteral("a b"));
        for (qint16 code : c.codes) EXPECT_TRUE(t.mzRtcChange(code));
        EXPECT_EQ(t.cells()[0].colour, c.colour);
        EXPECT_EQ(t.cells()[0].underscore, c.underscore);
        EXPECT_EQ(t.miDispPos(), c.posAfter);
    }
    const Case space[] = {
        {"space right", {0}, textColour::Grey, false, 3},
        {"space missed", {2}, textColour::DarkRed, true, 2},
        {"space right after a miss", {2, 3, 1}, textColour::DarkRed, false, 3},
    };
    for (const auto& c : space) {
        SCOPED_TRACE(c.name);
        TypeText t;
        t.mzRtcSet(QStringLiteral("a b"));
        // The letter is typed right first so that the codes act on the space in cell 1. A posAfter
        // of 3 means the cursor has moved on to the 'b'.
        t.mzRtcChange(0);
        for (qint16 code : c.codes) t.mzRtcChange(code);
        EXPECT_EQ(t.cells()[1].underscore, c.underscore);
        EXPECT_EQ(t.cells()[1].shown(), c.underscore ? QChar(u'_') : QChar(u' '));
        // The colour is checked only while the underscore stays, because a space typed right shows
        // a blank.
        if (c.underscore) {
            EXPECT_EQ(t.cells()[1].colour, c.colour);
        }
        EXPECT_EQ(t.miDispPos(), c.posAfter);
    }
    EXPECT_TRUE(fake.messages.shown.isEmpty());

    TypeText t;
    t.mzRtcSet(QStringLiteral("ab"));
    // Code 7 is not one of the handled codes, so the call returns false and leaves the cursor and
    // colour alone. It also shows exactly one prompt naming the function and the value.
    EXPECT_FALSE(t.mzRtcChange(7));
    EXPECT_EQ(t.miDispPos(), 1);
    EXPECT_EQ(t.cells()[0].colour, textColour::White);
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].prompt, QStringLiteral("Error in:mzRtcChange\r\nviRireki=7"));
}

TEST(TypingText, TheSpaceBeforeALineBreakMovesToTheNextLineInTheSameKey) {
    TypeText t;
    t.mzRtcSet(QStringLiteral("ab \r\ncd"));
    t.mzRtcChange(0);
    t.mzRtcChange(0);
    EXPECT_EQ(t.miLineCnt(), 0);
    t.mzRtcChange(2);  // a miss on the space stays before the break
    EXPECT_EQ(t.miDispPos(), 3);
    EXPECT_EQ(t.miLineCnt(), 0);
    // The right key on the space also skips the CR and the LF. Cells run 'a', 'b', ' ', CR, LF,
    // 'c', so the cursor jumps from 3 to 6.
    t.mzRtcChange(1);
    EXPECT_EQ(t.miDispPos(), 6);  // the "c" of the next line
    EXPECT_EQ(t.miLineCnt(), 1);
    EXPECT_EQ(t.miDispTop(), 0);
}

TEST(TypingText, TheWindowKeepsThreeFinishedLinesAboveTheLineBeingTyped) {
    const QString text = eightLines();
    TypeText t;
    t.mzRtcSet(text);
    QList<int> topOnLine;  // window start when the player is on line 1, 2, ...
    topOnLine << t.miDispTop();
    for (int line = 1; line < 8; ++line) {
        // Four right keys type "wNN " and carry past the break onto the next line.
        for (int k = 0; k < 4; ++k) t.mzRtcChange(0);
        EXPECT_EQ(t.miLineCnt(), line);
        topOnLine << t.miDispTop();
    }
    // Lines 1 to 4 start at line 1; line 5 at line 2 (offset 6), line 6 at
    // line 3 (offset 12), and so on.
    EXPECT_EQ(topOnLine, (QList<int>{0, 0, 0, 0, 6, 12, 18, 24}));
    EXPECT_EQ(t.windowLines().first(), QStringLiteral("w05 "));

    struct Case {
        qint16 lines;
        qint16 top;
    };
    for (const Case& c : {Case{0, 0}, Case{3, 0}, Case{4, 6}, Case{5, 12}, Case{7, 24}})
        EXPECT_EQ(miDispTopGet(c.lines, text), c.top) << c.lines;
    // A lone CR counts as one break as well.
    EXPECT_EQ(miDispTopGet(4, QStringLiteral("ab\rcd")), 3);
}

TEST(TypingText, AProblemOfFourLinesNeverMovesTheWindow) {
    TypeText t;
    t.mzRtcSet(QStringLiteral("a \r\nb \r\nc \r\nd"));
    // Six keys finish "a ", "b " and "c ", and the seventh types 'd' on the fourth line. A window
    // start of 0 matches the table above, where it first moves at four finished lines.
    for (int k = 0; k < 7; ++k) t.mzRtcChange(0);
    EXPECT_EQ(t.miLineCnt(), 3);
    EXPECT_EQ(t.miDispTop(), 0);
}

TEST(TypingText, CrLfLoneCrAndLoneLfEachEndOneLine) {
    struct Case {
        const char* text;
        int lines;  // line breaks in the whole text
    };
    // "\r\n\r" reads as CR LF and then a lone CR, and "\n\r\n" as a lone LF and then CR LF, so
    // each gives two breaks.
    const Case cases[] = {{"ab\r\ncd", 1}, {"ab\rcd", 1}, {"ab\ncd", 1}, {"ab\r\n\rcd", 2}, {"ab\n\r\ncd", 2}};
    for (const Case& c : cases) {
        TypeText t;
        t.mzRtcSet(QString::fromLatin1(c.text));
        const size_t end = t.cells().size();
        EXPECT_EQ(typeTextLinesBetween(t, 0, end), c.lines) << c.text;
        // A range given end first yields -1.
        EXPECT_EQ(typeTextLinesBetween(t, end, 0), -1) << c.text;
        int line = -1, column = -1;
        ASSERT_TRUE(typeTextCellOf(t, end - 1, line, column)) << c.text;  // the 'd'
        EXPECT_EQ(line, c.lines) << c.text;
        EXPECT_EQ(column, 1) << c.text;
    }
}

TEST(TypingText, ThePainterShowsEachStateInItsColour) {
    TypeText t;
    t.mzRtcSet(QStringLiteral("MMM MMM MMM"));
    // green, orange after a miss, green, a blank, red, then white and grey "_"
    for (qint16 code : {0, 2, 1, 0, 0, 2}) t.mzRtcChange(code);
    QImage image(400, 60, QImage::Format_RGB32);
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(22);
    // The last argument is the background colour, which the test expects to find among the painted
    // pixels.
    paintTypeText(p, image.rect(), t, font, QColor(0x1D, 0x2B, 0x3A));
    p.end();
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y) & 0xFFFFFF);
    for (const QColor& c : {textColour::Green, textColour::Red, textColour::Orange, textColour::Grey, textColour::White,
                            QColor(0x1D, 0x2B, 0x3A)})
        EXPECT_TRUE(seen.contains(c.rgb() & 0xFFFFFF)) << c.name().toStdString();
    // None of the keys misses a space, so DarkRed must not appear.
    EXPECT_FALSE(seen.contains(textColour::DarkRed.rgb() & 0xFFFFFF));
}

TEST(TypingText, FiftyFourColumnsFitTheTextWindowAtTheLargestSizeThatFits) {
    struct Case {
        int width;
        int atLeast;
    };
    // The window's widths, one where the search starts above the answer, one
    // above the preferred size and one where nothing fits at all.
    for (const Case c : {Case{720, 18}, Case{601, 16}, Case{450, 10}, Case{2000, 22}, Case{100, 6}}) {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        // The arguments are the window width, 54 columns and 22 as the largest size.
        const int size = typeTextPixelSize(font, c.width, 54, 22);
        EXPECT_GE(size, c.atLeast) << c.width;
        EXPECT_LE(size, 22) << c.width;
        const auto fits = [&](int px) {
            font.setPixelSize(px);
            // The real advance, not a rounded one: 54 glyphs must really fit.
            return QFontMetricsF(font).horizontalAdvance(u'M') * 54 <= c.width &&
                   typeTextCellWidth(font) * 54 <= c.width;
        };
        // Six is the floor: at width 100 it is returned even though it does not fit, so the fit is
        // checked only above it.
        if (size > 6) {
            EXPECT_TRUE(fits(size)) << c.width;
        }
        // The returned size must be the largest that fits, so the next size up has to fail.
        if (size < 22) {
            EXPECT_FALSE(fits(size + 1)) << c.width << ": a larger size fits too";
        }
    }
}

}  // namespace
