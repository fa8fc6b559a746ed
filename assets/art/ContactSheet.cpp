// Review tool: every picture of the program folder on one sheet, and the
// typing screen composed from its pictures as the lesson shows it.
// quenor_contact_sheet <program folder> <sheet.png> <typing preview.png>

#include "TypingLayout.h"

#include "keyboard/KeyTable.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

using namespace quenor;

// Loads every file of the three picture folders in name order and lays them out, each labelled
// with its name and size.
QImage sheet(const QDir& folder) {
    struct Item {
        QString label;
        QImage image;
    };
    QVector<Item> items;
    for (const char* sub : {"pic/Typ", "pic/menu", "pic/ui"}) {
        const QDir dir(folder.filePath(QLatin1String(sub)));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            items.append({name, QImage(dir.filePath(name))});
    }
    // Shelf packing, rows of at most 1600 px.
    const int width = 1600;
    int x = 8, y = 8, rowHeight = 0;
    QVector<QPoint> places;
    for (const Item& item : items) {
        // Each cell is the image plus an 8 px gap on the right and 20 px on top for the label.
        const QSize size = item.image.size() + QSize(8, 20);
        // When the next cell would pass 1600 px, a new row starts below the tallest cell of the
        // current row.
        if (x + size.width() > width) {
            x = 8;
            y += rowHeight;
            rowHeight = 0;
        }
        places.append(QPoint(x, y));
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
    // The height covers the last row plus an 8 px bottom margin.
    QImage out(width, y + rowHeight + 8, QImage::Format_RGB32);
    out.fill(QColor(0x60, 0x66, 0x6E));
    QPainter p(&out);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    for (int i = 0; i < items.size(); ++i) {
        p.setPen(Qt::white);
        p.drawText(
            places[i] + QPoint(0, 12),
            QStringLiteral("%1 %2x%3").arg(items[i].label).arg(items[i].image.width()).arg(items[i].image.height()));
        p.drawImage(places[i] + QPoint(0, 16), items[i].image);
    }
    return out;
}

void composeHand(QImage& target, const QImage& hand, const QImage& mask, const QPoint& at) {
    const QImage h = hand.convertToFormat(QImage::Format_RGB32);
    const QImage m = mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < h.height(); ++y)
        for (int x = 0; x < h.width(); ++x) {
            const QPoint t = at + QPoint(x, y);
            // Pixels that fall outside the target are skipped, so a hand may hang over the edges.
            if (!target.rect().contains(t)) continue;
            // Where the mask is black, ~mask is all ones and the hand pixel is copied. Where the
            // mask is white, the target is ANDed with the hand, so white hand pixels let the
            // screen show through. The forced top byte keeps the result opaque.
            target.setPixel(t, 0xFF000000u | ((target.pixel(t) | ~m.pixel(x, y)) & h.pixel(x, y)));
        }
}

QImage typingPreview(const QDir& folder, const QString& expected) {
    auto pic = [&](const QString& name) { return QImage(folder.filePath(QStringLiteral("pic/Typ/") + name)); };
    auto ui = [&](const QString& name) {
        return QImage(folder.filePath(QStringLiteral("pic/ui/") + name + QStringLiteral(".png")));
    };
    QImage screen = pic(QStringLiteral("FSTD.bmp")).convertToFormat(QImage::Format_RGB32);
    QPainter p(&screen);
    using namespace art::layout;
    int x = kFuseRow.left();
    for (int i = 0; i < 10; ++i) {
        const bool lit = i < 4;
        // The end pieces use numbers 0 and 2 and the middle pieces 1, and lit pieces add 3. For
        // example, the first piece (lit) is BOM3 and the last (unlit) is BOM2.
        const int n = (i == 0 ? 0 : i == 9 ? 2 : 1) + (lit ? 3 : 0);
        const QImage piece = pic(QStringLiteral("BOM%1.bmp").arg(n));
        p.drawImage(x, kFuseRow.top(), piece);
        x += piece.width();
    }
    // The preview always shows the same sample state: level 3 badge, level 3 bird at frame 1, and
    // the idle frog KLA2.
    p.drawImage(kLevelBadge.topLeft(), pic(QStringLiteral("LV3.bmp")));
    p.drawImage(kLevelCharacter.topLeft(), pic(QStringLiteral("LVC31.bmp")));
    p.fillRect(kTextWindow, QColor(0x1D, 0x2B, 0x3A));
    p.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 16));
    p.setPen(Qt::white);
    p.drawText(kTextWindow.adjusted(10, 10, -10, -10), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("fjfj dkdk slsl a;a; ghgh"));
    p.drawImage(kFrog.topLeft(), pic(QStringLiteral("KLA2.bmp")));
    p.drawImage(kStartButton.topLeft(), ui(QStringLiteral("btn_start")));
    p.drawImage(kEndButton.topLeft(), ui(QStringLiteral("btn_end")));
    p.drawImage(kHelpButton.topLeft(), ui(QStringLiteral("btn_help")));
    p.end();

    // The keyboard guide of the lesson: base, expected key, hands.
    const KeyTable table = mzKeyTableSet();
    QImage keyboard = pic(QStringLiteral("KBD31.bmp")).convertToFormat(QImage::Format_RGB32);
    const QImage lit = pic(QStringLiteral("KBD2.bmp"));
    QPainter k(&keyboard);
    for (int entry : keyLightEntries(2, expected)) {
        const QRect r = table.keys[entry].rect;
        // Each lit key copies the same rectangle from KBD2, so the two keyboard pictures must line
        // up pixel for pixel.
        k.drawImage(r.topLeft(), lit, r);
    }
    k.end();
    composeHand(keyboard, pic(QStringLiteral("HNDL.bmp")), pic(QStringLiteral("HNDLm.bmp")),
                handPicturePosition(table, Hand::Left, expected));
    composeHand(keyboard, pic(QStringLiteral("HNDR.bmp")), pic(QStringLiteral("HNDRm.bmp")),
                handPicturePosition(table, Hand::Right, expected));
    // A new painter is needed because the first one has ended. The keyboard is placed only after
    // both hands are composed into it.
    QPainter q(&screen);
    q.drawImage(kKeyboard.topLeft(), keyboard);
    return screen;
}

}  // namespace

int main(int argc, char** argv) {
    // Defaulting to the offscreen platform lets the tool run without a display, while a platform
    // already chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Fewer than three paths exits with status 2. The expected character is optional and defaults
    // to "f".
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: quenor_contact_sheet <program folder> <sheet.png> <preview.png> [expected character]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString expected = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("f");
    // The || short-circuits, so a failed sheet skips building the preview. Either failure exits
    // with status 1.
    if (!sheet(folder).save(QString::fromLocal8Bit(argv[2])) ||
        !typingPreview(folder, expected).save(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "quenor_contact_sheet: cannot write the sheets\n");
        return 1;
    }
    std::printf("contact sheet: %s\ntyping preview: %s\n", argv[2], argv[3]);
    return 0;
}
