// The keyboard pictures, the hands and their masks, drawn from the key table
// that the keyboard guide copies rectangles from.

#include "ArtKit.h"

#include "keyboard/KeyTable.h"

#include <QPainterPathStroker>
#include <QtMath>

#include <cmath>

namespace quenor::art {

namespace {

enum class KeyLook { Plain, Finger, Expected, Wrong };

QColor fingerColour(Finger f) {
    switch (f) {
        case Finger::LeftPinky:
        case Finger::RightPinky:
            return QColor(0xFF, 0xC2, 0xD4);
        case Finger::LeftRing:
        case Finger::RightRing:
            return QColor(0xFF, 0xE3, 0x8A);
        case Finger::LeftMiddle:
        case Finger::RightMiddle:
            return QColor(0xBF, 0xEC, 0xA6);
        case Finger::LeftIndex:
        case Finger::RightIndex:
            return QColor(0xB4, 0xDD, 0xFF);
        case Finger::Thumb:
            return QColor(0xE4, 0xD4, 0xFF);
    }
    return colour::Paper;
}

struct KeyColours {
    QColor face;
    QColor side;
    QColor legend;
    QColor outline;
};

KeyColours keyColours(KeyLook look, Finger finger) {
    switch (look) {
        case KeyLook::Plain:
            return {colour::Paper, QColor(0xC9, 0xCF, 0xD6), colour::Ink, colour::Ink};
        case KeyLook::Finger: {
            const QColor face = fingerColour(finger);
            return {face, face.darker(125), colour::Ink, colour::Ink};
        }
        case KeyLook::Expected:
            return {QColor(0xFF, 0xC9, 0x3C), QColor(0xE0, 0x7A, 0x00), colour::Ink, QColor(0x8A, 0x3B, 0x00)};
        case KeyLook::Wrong:
            return {colour::Red, QColor(0x9E, 0x1B, 0x27), colour::White, QColor(0x5C, 0x0A, 0x12)};
    }
    return {};
}

// A key cap filling exactly its rectangle: the darker side shows below the
// face, so the keys look pressable.
void drawKeyCap(QPainter& p, const QRect& r, const KeyColours& c) {
    const QRectF outer = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    outlined(p, roundedRect(outer, 4), c.side, 1.0, c.outline);
    const QRectF face = QRectF(r).adjusted(2, 1.5, -2, -4);
    outlined(p, roundedRect(face, 3), verticalGradient(face.top(), face.bottom(), c.face.lighter(108), c.face), 0);
}

bool isLetter(QChar ch) {
    return ch.isLetter() && ch.unicode() < 128;
}

void drawLegends(QPainter& p, const QRect& r, const KeyEntry& key, const QColor& ink) {
    p.setPen(ink);
    const QRect face = r.adjusted(3, 1, -3, -4);
    if (key.unshifted.isNull() && key.shifted.isNull()) return;
    if (isLetter(key.shifted)) {
        p.setFont(latinFace(12, true));
        p.drawText(face.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString(key.shifted));
        p.setFont(latinFace(9, false));
        p.drawText(face.adjusted(0, 0, -1, 1), Qt::AlignRight | Qt::AlignBottom, QString(key.unshifted));
        return;
    }
    // Symbol keys: the shifted character above, the unshifted one below (a
    // shifted copy of the unshifted character is no legend of its own).
    if (!key.shifted.isNull() && key.shifted != key.unshifted) {
        p.setFont(latinFace(9, true));
        p.drawText(face.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString(key.shifted));
    }
    if (!key.unshifted.isNull()) {
        p.setFont(latinFace(11, true));
        p.drawText(face.adjusted(1, 0, 0, 1), Qt::AlignLeft | Qt::AlignBottom, QString(key.unshifted));
    }
}

void drawWordLegend(QPainter& p, const QRect& r, const QString& word, const QColor& ink, int px = 9) {
    p.setPen(ink);
    p.setFont(japaneseFace(px, false));
    p.drawText(r.adjusted(0, 0, 0, -3), Qt::AlignCenter, word);
}

// The keys the guide never lights: same in every keyboard picture.
struct DecorKey {
    QRect rect;
    const char16_t* word;
};

const DecorKey kDecorKeys[] = {
    {{3, 7, 26, 27}, u"半/全"},    {{399, 7, 45, 27}, u"BS"},       {{3, 35, 43, 27}, u"Tab"},
    {{3, 62, 59, 27}, u"英数"},    {{3, 116, 34, 28}, u"Ctrl"},     {{39, 116, 30, 28}, u"❖"},
    {{71, 116, 34, 28}, u"Alt"},   {{107, 116, 60, 28}, u"無変換"}, {{240, 116, 48, 28}, u"変換"},
    {{290, 116, 44, 28}, u"かな"}, {{336, 116, 34, 28}, u"Alt"},    {{372, 116, 30, 28}, u"☰"},
    {{404, 116, 40, 28}, u"Ctrl"},
};

void drawDecorKeys(QPainter& p) {
    const KeyColours c{QColor(0xE6, 0xEA, 0xEF), QColor(0xB2, 0xBB, 0xC5), colour::GreyBlue, colour::Ink};
    for (const DecorKey& k : kDecorKeys) {
        drawKeyCap(p, k.rect, c);
        drawWordLegend(p, k.rect, QString::fromUtf16(k.word), c.legend, 9);
    }
    // Enter spans two rows: wide on top, narrower below.
    QPainterPath enter;
    enter.moveTo(388.5, 35.5);
    enter.lineTo(443.5, 35.5);
    enter.lineTo(443.5, 88.5);
    enter.lineTo(404.5, 88.5);
    enter.lineTo(404.5, 61.5);
    enter.lineTo(388.5, 61.5);
    enter.closeSubpath();
    outlined(p, enter, c.side, 1.0);
    QPainterPath top;
    top.moveTo(391, 37);
    top.lineTo(441, 37);
    top.lineTo(441, 84);
    top.lineTo(407, 84);
    top.lineTo(407, 58);
    top.lineTo(391, 58);
    top.closeSubpath();
    outlined(p, top, c.face, 0);
    drawWordLegend(p, QRect(404, 40, 40, 40), QStringLiteral("Enter"), c.legend, 9);
}

QImage keyboardPicture(const KeyTable& table, KeyLook look) {
    QImage image = canvas(kKeyboardPictureSize.width(), kKeyboardPictureSize.height(), colour::SkyPale);
    QPainter p;
    beginPaint(p, image);
    // The keyboard's body.
    const QRectF body(1, 1, image.width() - 2, image.height() - 2);
    outlined(p, roundedRect(body, 8),
             verticalGradient(0, image.height(), QColor(0x9A, 0xAE, 0xC2), QColor(0x7D, 0x92, 0xA8)));
    drawDecorKeys(p);
    for (int i = 0; i <= KeyTable::kRightShift; ++i) {
        const KeyEntry& key = table.keys[i];
        const KeyColours c = keyColours(look, key.finger);
        drawKeyCap(p, key.rect, c);
        if (i == KeyTable::kSpaceBar)
            drawWordLegend(p, key.rect, QStringLiteral("space"), c.legend);
        else if (i == KeyTable::kLeftShift || i == KeyTable::kRightShift)
            drawWordLegend(p, key.rect, QStringLiteral("Shift"), c.legend);
        else
            drawLegends(p, key.rect, key, c.legend);
    }
    // The home bumps of F and J.
    for (int entry : {29, 32}) {
        const QRect r = table.keys[entry].rect;
        p.setPen(QPen(keyColours(look, table.keys[entry].finger).legend, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.center().x() - 3, r.bottom() - 6), QPointF(r.center().x() + 4, r.bottom() - 6));
    }
    p.end();
    return image;
}

// --- Hands ---------------------------------------------------------------
// The left hand is drawn in a 131 px wide box; the right hand is its mirror
// image. Its finger tips sit where the hand table expects them: with the
// picture's corner at a hand position, the pinky tip is over the entry's key
// and the other tips over the next three keys of the row; the thumb rests on
// the space bar from the home row.

constexpr int kHandWidth = 131;
constexpr int kHandHeight = 112;

struct FingerShape {
    QPointF tip;   // centre of the tip's round end
    QPointF base;  // where the finger meets the palm
    qreal width;
    Finger finger;
};

const FingerShape kLeftFingers[] = {
    {{8, 22}, {22, 62}, 14, Finger::LeftPinky},   {{36, 18}, {44, 58}, 16, Finger::LeftRing},
    {{65, 16}, {66, 56}, 16, Finger::LeftMiddle}, {{93, 19}, {86, 58}, 16, Finger::LeftIndex},
    {{117, 68}, {94, 92}, 17, Finger::Thumb},
};

QPainterPath fingerPath(const FingerShape& f) {
    QPainterPath path;
    path.moveTo(f.tip);
    path.lineTo(f.base);
    QPainterPathStroker stroker;
    stroker.setWidth(f.width);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(path);
}

QPainterPath palmPath() {
    QPainterPath palm;
    palm.addRoundedRect(QRectF(13, 46, 90, 62), 22, 22);
    return palm;
}

QPainterPath handSilhouette() {
    QPainterPath all = palmPath();
    for (const FingerShape& f : kLeftFingers) all = all.united(fingerPath(f));
    return all.simplified();
}

// The left hand on a transparent background.
QImage leftHandLayer() {
    QImage layer = clearCanvas(kHandWidth, kHandHeight);
    QPainter p;
    beginPaint(p, layer);
    const QColor skin(0xFF, 0xE0, 0xC4);
    outlined(p, handSilhouette(), skin, 2.0);
    // Finger gaps drawn as soft creases down to the palm.
    p.setPen(QPen(QColor(0xD9, 0xA5, 0x84), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (const FingerShape& f : kLeftFingers) {
        if (f.finger == Finger::Thumb) continue;
        p.drawLine(QPointF(f.base.x(), f.base.y() + 2),
                   QPointF(f.base.x() + (f.tip.x() - f.base.x()) * 0.1, f.base.y() - 8));
    }
    // Nails tinted with the finger's colour of the lesson keyboard.
    for (const FingerShape& f : kLeftFingers) {
        QPointF dir = f.base - f.tip;
        const qreal len = std::hypot(dir.x(), dir.y());
        dir /= len;
        const QPointF c = f.tip + dir * 4.5;
        p.save();
        p.translate(c);
        p.rotate(qRadiansToDegrees(std::atan2(dir.y(), dir.x())) - 90);
        outlined(p, roundedRect(QRectF(-f.width / 2 + 3.5, -4.5, f.width - 7, 9), 3.5), fingerColour(f.finger), 1.2);
        p.restore();
    }
    p.end();
    return layer;
}

// The hand picture (white where there is no hand, for the AND step) and
// its mask (black where the hand is, white elsewhere, for the OR step). A
// pixel belongs to the hand when the hand covers at least half of it.
void handPictures(const QImage& layer, QImage& hand, QImage& mask) {
    hand = canvas(layer.width(), layer.height(), colour::White);
    mask = canvas(layer.width(), layer.height(), colour::White);
    const QImage straight = layer.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb px = straight.pixel(x, y);
            if (qAlpha(px) < 128) continue;
            const int a = qAlpha(px);
            auto over = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
            hand.setPixel(x, y, qRgb(over(qRed(px)), over(qGreen(px)), over(qBlue(px))));
            mask.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
}

// The two raster steps of the guide: target OR (NOT mask), then AND hand.
void composeHand(QImage& target, const QImage& hand, const QImage& mask, const QPoint& at) {
    for (int y = 0; y < hand.height(); ++y) {
        for (int x = 0; x < hand.width(); ++x) {
            const QPoint t = at + QPoint(x, y);
            if (!target.rect().contains(t)) continue;
            const QRgb m = ~mask.pixel(x, y);
            const QRgb v = (target.pixel(t) | m) & hand.pixel(x, y);
            target.setPixel(t, 0xFF000000u | v);
        }
    }
}

}  // namespace

QImage lessonKeyboardWithHands() {
    const KeyTable table = mzKeyTableSet();
    QImage keyboard = keyboardPicture(table, KeyLook::Finger);
    const QImage layer = leftHandLayer();
    QImage leftHand, leftMask;
    handPictures(layer, leftHand, leftMask);
    QImage rightHand, rightMask;
    handPictures(layer.mirrored(true, false), rightHand, rightMask);
    const QString none;
    composeHand(keyboard, leftHand, leftMask, handPicturePosition(table, Hand::Left, none));
    composeHand(keyboard, rightHand, rightMask, handPicturePosition(table, Hand::Right, none));
    return keyboard;
}

void addKeyboardPictures(PictureList& out) {
    const KeyTable table = mzKeyTableSet();
    out.append({QStringLiteral("pic/Typ/KBD30.bmp"), keyboardPicture(table, KeyLook::Plain)});
    out.append({QStringLiteral("pic/Typ/KBD31.bmp"), keyboardPicture(table, KeyLook::Finger)});
    out.append({QStringLiteral("pic/Typ/KBD2.bmp"), keyboardPicture(table, KeyLook::Expected)});
    out.append({QStringLiteral("pic/Typ/KBD1.bmp"), keyboardPicture(table, KeyLook::Wrong)});

    const QImage layer = leftHandLayer();
    QImage hand, mask;
    handPictures(layer, hand, mask);
    out.append({QStringLiteral("pic/Typ/HNDL.bmp"), hand});
    out.append({QStringLiteral("pic/Typ/HNDLm.bmp"), mask});
    handPictures(layer.mirrored(true, false), hand, mask);
    out.append({QStringLiteral("pic/Typ/HNDR.bmp"), hand});
    out.append({QStringLiteral("pic/Typ/HNDRm.bmp"), mask});
}

}  // namespace quenor::art
