#include "typing/TypeText.h"

#include "core/ui/Artwork.h"
#include "support/FakePorts.h"
#include "typing/TypeTextView.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// Eight lines of the layout "wNN " + CR LF (line 1 starts at offset 0, each
// line is 6 characters with its break).
QString eightLines() {
    QStringList lines;
    for (int i = 1; i <= 8; ++i) lines << QStringLiteral("w%1 ").arg(i, 2, 10, QChar(u'0'));
    return lines.join(QStringLiteral("\r\n"));
}

TEST(TypingText, AFreshProblemIsWhiteWithGreyUnderscoresForSpaces) {
    TypeText t;
    t.mzRtcSet(QStringLiteral("ab cd \r\nef"));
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
    EXPECT_EQ(t.windowLines(), (QStringList{QStringLiteral("ab_cd_"), QStringLiteral("ef")}));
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
        t.mzRtcChange(0);
        for (qint16 code : c.codes) t.mzRtcChange(code);
        EXPECT_EQ(t.cells()[1].underscore, c.underscore);
        EXPECT_EQ(t.cells()[1].shown(), c.underscore ? QChar(u'_') : QChar(u' '));
        if (c.underscore) {
            EXPECT_EQ(t.cells()[1].colour, c.colour);
        }
        EXPECT_EQ(t.miDispPos(), c.posAfter);
    }
    EXPECT_TRUE(fake.messages.shown.isEmpty());

    TypeText t;
    t.mzRtcSet(QStringLiteral("ab"));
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
    for (int k = 0; k < 7; ++k) t.mzRtcChange(0);
    EXPECT_EQ(t.miLineCnt(), 3);
    EXPECT_EQ(t.miDispTop(), 0);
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
    paintTypeText(p, image.rect(), t, font, QColor(0x1D, 0x2B, 0x3A));
    p.end();
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y) & 0xFFFFFF);
    for (const QColor& c : {textColour::Green, textColour::Red, textColour::Orange, textColour::Grey, textColour::White,
                            QColor(0x1D, 0x2B, 0x3A)})
        EXPECT_TRUE(seen.contains(c.rgb() & 0xFFFFFF)) << c.name().toStdString();
    EXPECT_FALSE(seen.contains(textColour::DarkRed.rgb() & 0xFFFFFF));
}

TEST(TypingText, FiftyFourColumnsFitTheTextWindow) {
    struct Case {
        int width;
        int atLeast;
    };
    for (const Case c : {Case{720, 18}, Case{601, 16}}) {
        QFont font = monospaceFont(22);
        const int size = typeTextPixelSize(font, c.width, 54, 22);
        font.setPixelSize(size);
        // The real advance, not a rounded one: 54 glyphs must really fit.
        EXPECT_LE(QFontMetricsF(font).horizontalAdvance(u'M') * 54, c.width) << c.width;
        EXPECT_LE(typeTextCellWidth(font) * 54, c.width) << c.width;
        EXPECT_GE(size, c.atLeast) << c.width;
    }
}

// Which state a pixel painted on black shows: green and orange letters, the
// grey underscore; 0 for the panel and faint edges.
int inkClass(QRgb px) {
    const int r = qRed(px), g = qGreen(px), b = qBlue(px);
    if (b > 64) return 3;            // grey
    if (r > 64) return 2;            // orange
    if (g > 64 && r < 32) return 1;  // green
    return 0;
}

TEST(TypingText, EveryGlyphOfALongLineStaysInItsOwnCell) {
    // A full-width word typed right (green) but for its last letter (orange,
    // after a miss), then its space still to type (grey "_"): each colour
    // must sit in the cells of its characters. Drawing the green run with the
    // face's fractional advance on a grid of rounded cells pushed its last
    // letters over the orange one and the underscore.
    const QRect window(0, 0, 613, 163);  // the typing screen's text window
    QFont font = monospaceFont(22);
    font.setPixelSize(typeTextPixelSize(font, window.width() - 12, 54, 22));
    TypeText t;
    t.mzRtcSet(QString(53, u'H') + QStringLiteral(" ab"));
    for (int c = 0; c < 52; ++c) t.mzRtcChange(0);
    t.mzRtcChange(2);
    t.mzRtcChange(1);
    QImage image(window.size(), QImage::Format_RGB32);
    QPainter p(&image);
    paintTypeText(p, window, t, font, Qt::black);
    p.end();

    const TypeTextGrid grid = typeTextGrid(window, font);
    auto expectedClass = [&](int column) { return column == 53 ? 3 : (column == 52 ? 2 : 1); };
    int inked = 0, misplaced = 0, lastColumnInked = 0;
    for (int y = grid.cell(0, 0).top(); y < grid.cell(0, 0).bottom(); ++y)
        for (int x = grid.origin.x(); x < grid.origin.x() + 54 * grid.cellWidth; ++x) {
            const int k = inkClass(image.pixel(x, y));
            if (k == 0) continue;
            ++inked;
            // A pixel of slack at each cell edge for antialiasing.
            bool fits = false;
            for (int dx : {-1, 0, 1}) {
                const int column = (x + dx - grid.origin.x()) / grid.cellWidth;
                fits = fits || (column >= 0 && column <= 53 && expectedClass(column) == k);
            }
            if (!fits) ++misplaced;
            if ((x - grid.origin.x()) / grid.cellWidth == 52 && k == 2) ++lastColumnInked;
        }
    EXPECT_GT(inked, 53 * 10);
    EXPECT_GT(lastColumnInked, 0);
    EXPECT_EQ(misplaced, 0);
}

TEST(TypingText, RepaintingOnlyWhatAKeyChangedGivesTheFullPicture) {
    // Ten lines with misses on letters and spaces, so the window scrolls
    // and every colour appears; after every key the picture repainted only
    // inside the region the view reports must equal a fresh full paint.
    test::FakePlatform fake;
    QStringList lines;
    for (int i = 0; i < 10; ++i) lines << QStringLiteral("the quick fox %1 ").arg(i);
    TypeText t;
    t.mzRtcSet(lines.join(QStringLiteral("\r\n")).trimmed());
    TypeTextView view(t);
    view.resize(613, 163);
    const QColor panel = palette::TextPanel;
    auto fullPaint = [&] {
        QImage image(view.size(), QImage::Format_RGB32);
        QPainter p(&image);
        paintTypeText(p, view.rect(), t, view.textFont(), panel);
        return image;
    };
    view.textChanged();
    QImage shown = fullPaint();
    int keys = 0, partial = 0;
    while (t.miDispPos() <= t.miDispLen()) {
        const qint16 before = t.miDispTop();
        if (keys % 7 == 3) t.mzRtcChange(2);
        t.mzRtcChange(keys % 7 == 3 ? 1 : 0);
        ++keys;
        const QRegion changed = view.textChanged();
        ASSERT_FALSE(changed.isEmpty()) << keys;
        if (t.miDispTop() == before) {
            // A key that does not scroll repaints a few cells, not the window.
            EXPECT_LT(changed.boundingRect().width(), 4 * typeTextCellWidth(view.textFont())) << keys;
            ++partial;
        }
        QPainter p(&shown);
        p.setClipRegion(changed);
        paintTypeText(p, view.rect(), t, view.textFont(), panel, changed.boundingRect());
        p.end();
        ASSERT_EQ(shown, fullPaint()) << "after key " << keys;
    }
    EXPECT_GT(t.miDispTop(), 0);
    EXPECT_GT(partial, keys / 2);
    EXPECT_TRUE(view.textChanged().isEmpty());  // nothing changed since
}

}  // namespace
