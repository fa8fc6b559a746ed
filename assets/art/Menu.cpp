// The menu's animation frames: a bird calling on a branch, and the start
// countdown 3-2-1 to a big "GO!".

#include "ArtKit.h"

#include <QRadialGradient>
#include <QtMath>

namespace quenor::art {

namespace {

constexpr int kFrameWidth = 360;
constexpr int kFrameHeight = 240;

// Paints the background every menu frame starts from: a vertical sky gradient, a sun disc of
// radius 26 filled from a radial gradient of radius 36, so the disc's rim stops short of the outer
// yellow, then two clouds drawn without a pen at alpha 225, so the sky shows faintly through them.
void menuSky(QPainter& p) {
    p.fillRect(QRectF(0, 0, kFrameWidth, kFrameHeight),
               verticalGradient(0, kFrameHeight, colour::Sky, colour::SkyPale));
    QRadialGradient sun(QPointF(300, 48), 36);
    sun.setColorAt(0, QColor(0xFF, 0xF2, 0xA8));
    sun.setColorAt(1, QColor(0xFF, 0xD8, 0x4A));
    QPainterPath disc;
    disc.addEllipse(QPointF(300, 48), 26, 26);
    outlined(p, disc, sun);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 225));
    p.drawPath(cloud(QPointF(90, 50), 40));
    p.drawPath(cloud(QPointF(236, 110), 30));
}

// Takes k as 0 or 1; both frames share the sky, branch, leaves, feet and caption, and differ only
// in the bird's arguments and the notes drawn for frame 1.
QImage openingFrame(int k) {
    QImage image = canvas(kFrameWidth, kFrameHeight);
    QPainter p;
    beginPaint(p, image);
    menuSky(p);
    // A branch from the left with leaves.
    QPainterPath branch;
    // The branch starts at x = -4, past the left edge, so it seems to come in from outside the
    // frame; the upper and lower curves close at x = 278 to 280, narrowing the branch towards its
    // tip.
    branch.moveTo(-4, 168);
    branch.cubicTo(90, 176, 180, 160, 280, 186);
    branch.lineTo(278, 194);
    branch.cubicTo(180, 172, 90, 188, -4, 184);
    branch.closeSubpath();
    outlined(p, branch, QColor(0x8B, 0x5A, 0x2B));
    for (const QPointF& c : {QPointF(60, 168), QPointF(120, 178), QPointF(230, 172), QPointF(262, 190)}) {
        p.save();
        p.translate(c);
        // Leaves left of x = 150 tilt by -30 degrees and the others by +30, so the two groups lean
        // opposite ways.
        p.rotate(c.x() < 150 ? -30 : 30);
        outlined(p, roundedRect(QRectF(-14, -5, 28, 10), 5), colour::Pond, 1.5);
        p.restore();
    }
    // The bird's feet grip the branch.
    p.setPen(QPen(colour::Orange.darker(115), 3, Qt::SolidLine, Qt::RoundCap));
    // The feet are drawn before the bird, so the bird is painted over them wherever the two
    // overlap.
    for (qreal x : {160.0, 178.0}) {
        p.drawLine(QPointF(x, 160), QPointF(x - 2, 172));
        p.drawLine(QPointF(x - 2, 172), QPointF(x + 5, 173));
    }
    // The bird: wings folded on frame 0, spread and calling on frame 1.
    drawBird(p, QPointF(170, 128), 110, QColor(0x4D, 0xA0, 0xE8), QColor(0xFF, 0xC8, 0x8A), k == 0 ? -10 : 55, k == 1);
    if (k == 1) {
        p.setPen(colour::Ink);
        p.setFont(japaneseFace(26, true));
        p.drawText(QRectF(232, 56, 40, 40), Qt::AlignCenter, QStringLiteral("♪"));
        p.setFont(japaneseFace(20, true));
        p.drawText(QRectF(262, 86, 40, 40), Qt::AlignCenter, QStringLiteral("♫"));
    }
    outlinedText(p, QRectF(0, 196, kFrameWidth, 40), QStringLiteral("ジャンルとレベルを選んでね"),
                 japaneseFace(20, true), colour::White, 2);
    p.end();
    return image;
}

// 22 frames of 50 ms: six each for 3, 2 and 1, then GO! growing for four.
QImage startFrame(int i) {
    QImage image = canvas(kFrameWidth, kFrameHeight);
    QPainter p;
    beginPaint(p, image);
    menuSky(p);
    const QPointF c(kFrameWidth / 2.0, kFrameHeight / 2.0);
    // Frames 0 to 17 are the countdown. For example, i = 7 gives number 3 - 7/6 = 2 and step 1;
    // its colour is colours[3 - 2], Orange. Number 3 takes Red and number 1 takes Pond.
    if (i < 18) {
        const int number = 3 - i / 6;
        const int step = i % 6;  // 0 to 5 within the number
        static const QColor colours[] = {colour::Red, colour::Orange, colour::Pond};
        const QColor col = colours[3 - number];
        // A ring that empties as the second runs out.
        QPainterPath disc;
        disc.addEllipse(c, 84, 84);
        outlined(p, disc, colour::Paper, 3);
        p.setPen(QPen(col, 12, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // Qt measures arc angles in sixteenths of a degree: the arc starts at the top (90°), and
        // its negative span runs clockwise for (6 - step) × 60°. Step 0 draws the full ring and
        // step 5 one sixth.
        p.drawArc(QRectF(c.x() - 70, c.y() - 70, 140, 140), 90 * 16, -int((6 - step) * 60 * 16));
        // The number pops at the start of each second: pop is 1.36 at step 0, 1.18 at step 1 and
        // 1.0 from step 2 on. The font is therefore int(96 × 1.36) = 130 px, then 113, then 96.
        const qreal pop = 1.0 + qMax(0, 2 - step) * 0.18;
        outlinedText(p, QRectF(c.x() - 80, c.y() - 80, 160, 160), QString::number(number),
                     latinFace(int(96 * pop), true), col, 3);
    } else {
        // The four GO! frames use scales 0.5, 0.62, 0.74 and 0.86, giving fonts of 60, 74, 88 and
        // 103 px after truncation.
        const int step = i - 18;  // 0 to 3
        const qreal scale = 0.5 + step * 0.12;
        QPainterPath rays;
        // Sixteen 9° wedges are spaced 22.5° apart and run to radius 260, past the frame's
        // half-diagonal of about 216, so they reach every edge. Each step turns them 4° and raises
        // their alpha by 30, from 120 to 210.
        for (int r = 0; r < 16; ++r) {
            const qreal a = qDegreesToRadians(r * 22.5 + step * 4);
            const qreal b = qDegreesToRadians(r * 22.5 + step * 4 + 9);
            rays.moveTo(c);
            rays.lineTo(c + QPointF(qCos(a), qSin(a)) * 260);
            rays.lineTo(c + QPointF(qCos(b), qSin(b)) * 260);
            rays.closeSubpath();
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xF2, 0xA8, 120 + step * 30));
        p.drawPath(rays);
        outlined(p, star(c, 110 * scale + 20, 70 * scale + 12), colour::Yellow, 3);
        outlinedText(p, QRectF(0, c.y() - 70, kFrameWidth, 140), QStringLiteral("GO!"),
                     latinFace(int(120 * scale), true), colour::Pond, 3);
    }
    p.end();
    return image;
}

}  // namespace

void addMenuPictures(PictureList& out) {
    // The zero-padded arg gives wt00 and wt01, then an00 to an21; the 22 frames match startFrame's
    // 18 countdown and 4 GO! steps.
    for (int k = 0; k < 2; ++k)
        out.append({QStringLiteral("pic/menu/wt%1.bmp").arg(k, 2, 10, QLatin1Char('0')), openingFrame(k)});
    for (int i = 0; i < 22; ++i)
        out.append({QStringLiteral("pic/menu/an%1.bmp").arg(i, 2, 10, QLatin1Char('0')), startFrame(i)});
}

}  // namespace quenor::art
