// The text window as the player sees it: glyphs on the cell grid and the
// cells a key repaints.
#include "typing/TypeTextView.h"

#include "core/ui/Artwork.h"
#include "support/FakePorts.h"
#include "typing/TypeText.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// Which state a pixel painted on black shows: green and orange letters, the
// grey underscore; 0 for the panel and faint edges.
int inkClass(QRgb px) {
    const int r = qRed(px), g = qGreen(px), b = qBlue(px);
    if (b > 64) return 3;            // grey
    if (r > 64) return 2;            // orange
    if (g > 64 && r < 32) return 1;  // green
    return 0;
}

TEST(TypingTextView, EveryGlyphOfALongLineStaysInItsOwnCell) {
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

TEST(TypingTextView, RepaintingOnlyWhatAKeyChangedGivesTheFullPicture) {
    // Ten lines with misses on letters and spaces, so the window scrolls
    // and every colour appears. After every key the window's own backing
    // store (cells repainted, lines moved by a scroll) must equal a fresh
    // full paint.
    test::FakePlatform fake;
    QStringList lines;
    for (int i = 0; i < 10; ++i) lines << QStringLiteral("the quick fox %1 ").arg(i);
    TypeText t;
    t.mzRtcSet(lines.join(QStringLiteral("\r\n")).trimmed());
    TypeTextView view(t);
    view.resize(613, 163);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.textChanged();
    const QColor panel = palette::TextPanel;
    auto fullPaint = [&] {
        QImage image(view.size(), QImage::Format_RGB32);
        QPainter p(&image);
        paintTypeText(p, view.rect(), t, view.textFont(), panel);
        return image;
    };
    auto onScreen = [&] {
        QCoreApplication::processEvents();
        return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_EQ(onScreen(), fullPaint());
    const int cell = typeTextCellWidth(view.textFont());
    const int lineHeight = typeTextGrid(view.rect(), view.textFont()).lineHeight;
    int keys = 0, partial = 0, scrolls = 0;
    while (t.miDispPos() <= t.miDispLen()) {
        const qint16 before = t.miDispTop();
        if (keys % 7 == 3) t.mzRtcChange(2);
        t.mzRtcChange(keys % 7 == 3 ? 1 : 0);
        ++keys;
        const QRegion changed = view.textChanged();
        ASSERT_FALSE(changed.isEmpty()) << keys;
        if (t.miDispTop() == before) {
            // A key that does not scroll repaints a few cells, not the window.
            EXPECT_LT(changed.boundingRect().width(), 4 * cell) << keys;
            ++partial;
        } else {
            // A scroll paints the line that came in and a few cells.
            long area = 0;
            for (const QRect& r : changed) area += long(r.width()) * r.height();
            EXPECT_LE(area, long(view.width()) * lineHeight + 4L * cell * lineHeight) << keys;
            ++scrolls;
        }
        ASSERT_EQ(onScreen(), fullPaint()) << "after key " << keys;
    }
    EXPECT_GT(scrolls, 0);
    EXPECT_GT(partial, keys / 2);
    EXPECT_TRUE(view.textChanged().isEmpty());  // nothing changed since
}

}  // namespace
