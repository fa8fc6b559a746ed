// The typing screen's backgrounds, the fuse and the explosion.

#include "ArtKit.h"
#include "TypingLayout.h"

#include <QRadialGradient>
#include <QtMath>

namespace quenor::art {

namespace {

using namespace layout;

// Rope colours shared by drawRope and the lead into the bomb in fuseLast; kCharred and kEmber mark
// a rope that has burnt.
const QColor kRope(0xD2, 0xA8, 0x6E);
const QColor kRopeDark(0x9C, 0x74, 0x42);
const QColor kCharred(0x4A, 0x3A, 0x36);
const QColor kEmber(0xFF, 0x7A, 0x1A);
// Vertical centre of the rope in every 48-pixel-high fuse piece, so first, middle and last pieces
// line up side by side; the band spans 23.5 to 32.5.
constexpr qreal kRopeY = 28;

void panelFrame(QPainter& p, const QRect& slot, int margin, const QColor& fill) {
    // Grows the slot by margin on every side, so the picture placed in the slot leaves the frame's
    // border showing; kFuseRow with margin 5 becomes 75, 3, 650 × 58.
    outlinedWithShadow(p, roundedRect(QRectF(slot).adjusted(-margin, -margin, margin, margin), 8), fill);
}

void drawReeds(QPainter& p, qreal x, qreal baseY, int count) {
    for (int i = 0; i < count; ++i) {
        const qreal rx = x + i * 9;
        // Reeds stand 9 pixels apart with heights 46 + (i × 17) mod 30, so i = 0..3 gives 46, 63,
        // 50 and 67; odd reeds lean right, and only even ones get a brown head.
        const qreal h = 46 + (i * 17) % 30;
        p.setPen(QPen(colour::PondDark, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(rx, baseY), QPointF(rx + (i % 2 ? 4 : -3), baseY - h));
        if (i % 2 == 0)
            outlined(p, roundedRect(QRectF(rx - 6, baseY - h - 4, 7, 20), 3.5), QColor(0x8B, 0x5A, 0x2B), 1.5);
    }
}

void drawLilyPad(QPainter& p, const QPointF& c, qreal r) {
    QPainterPath pad;
    pad.moveTo(c);
    // The flattened ellipse, 0.4 r high, is drawn from 20° through 320° and closed back to the
    // centre, leaving a 40° notch.
    pad.arcTo(QRectF(c.x() - r, c.y() - r * 0.4, 2 * r, r * 0.8), 20, 320);
    pad.closeSubpath();
    outlined(p, pad, colour::Pond, 2);
}

// The meadow and pond behind the typing screen's panels.
void paintTypingScenery(QPainter& p) {
    p.fillRect(QRect(0, 0, 800, 600), verticalGradient(0, 360, colour::Sky, colour::SkyPale));
    p.setPen(QPen(colour::White, 0));
    p.setBrush(QColor(255, 255, 255, 220));
    p.setPen(Qt::NoPen);
    for (const QPointF& c : {QPointF(60, 290), QPointF(300, 268), QPointF(560, 292), QPointF(745, 262)})
        p.drawPath(cloud(c, 46));
    // Hills and the meadow.
    QPainterPath hills;
    hills.moveTo(0, 350);
    hills.cubicTo(120, 300, 240, 320, 330, 345);
    hills.cubicTo(430, 310, 600, 300, 800, 340);
    hills.lineTo(800, 600);
    hills.lineTo(0, 600);
    hills.closeSubpath();
    outlined(p, hills, verticalGradient(300, 600, QColor(0xA8, 0xDE, 0x9A), QColor(0x7C, 0xC7, 0x74)), 2);
    // The pond, with the frog's corner on its right.
    QPainterPath pond;
    // The ellipse spans x 150..850 and y 386..646, so it runs off the right and bottom edges of
    // the 800 × 600 picture.
    pond.addEllipse(QRectF(150, 386, 700, 260));
    outlined(p, pond, verticalGradient(386, 600, colour::Water, colour::Sky), 2);
    p.setPen(QPen(QColor(255, 255, 255, 150), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(240 + i * 130, 404 + (i % 2) * 8), QPointF(270 + i * 130, 404 + (i % 2) * 8));
    drawLilyPad(p, QPointF(166, 404), 18);
    for (const QPointF& c :
         {QPointF(36, 396), QPointF(84, 386), QPointF(606, 372), QPointF(676, 392), QPointF(716, 372)}) {
        for (int i = 0; i < 5; ++i) {
            const qreal a = qDegreesToRadians(i * 72.0);
            QPainterPath petal;
            petal.addEllipse(c + QPointF(qCos(a), qSin(a)) * 4.5, 3.6, 3.6);
            outlined(p, petal, colour::Paper, 1.2);
        }
        QPainterPath heart;
        heart.addEllipse(c, 3, 3);
        outlined(p, heart, colour::Yellow, 1.2);
    }
    drawReeds(p, 128, 414, 4);
    drawReeds(p, 760, 410, 3);
}

void paintTypingPanels(QPainter& p) {
    panelFrame(p, kFuseRow, 5, colour::Paper);
    // One frame covers both level slots: it starts at the badge's top (72) with height 227 − 72 +
    // 1 = 156, reaching the character's last row.
    panelFrame(p,
               QRect(kLevelBadge.left(), kLevelBadge.top(), kLevelBadge.width(),
                     kLevelCharacter.bottom() - kLevelBadge.top() + 1),
               6, colour::Paper);
    panelFrame(p, kTextWindow, 5, colour::TextPanel);
    panelFrame(p, kKeyboard, 5, colour::Paper);
    panelFrame(p, kFrog, 3, colour::Paper);
    // Fill the fuse slot with the fuse's own band colour, so gaps never show.
    p.fillRect(kFuseRow, colour::Paper);
}

QImage typingBackground() {
    QImage image = canvas(800, 600);
    QPainter p;
    beginPaint(p, image);
    // Scenery goes first so the panel frames sit on top of it.
    paintTypingScenery(p);
    paintTypingPanels(p);
    p.end();
    return image;
}

void paintSmokySky(QPainter& p, const QRect& area) {
    // The radius is three quarters of the width (600 for the background, 300 for a 400-wide
    // explosion frame).
    QRadialGradient g(area.center(), area.width() * 0.75);
    g.setColorAt(0, QColor(0xF2, 0x8A, 0x3C));
    g.setColorAt(0.5, QColor(0x8E, 0x3B, 0x33));
    g.setColorAt(1, QColor(0x2E, 0x1C, 0x24));
    p.fillRect(area, g);
}

QImage timeOutBackground() {
    QImage image = canvas(800, 600);
    QPainter p;
    beginPaint(p, image);
    paintSmokySky(p, image.rect());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x55, 0x4A, 0x50, 170));
    for (const QPointF& c : {QPointF(90, 90), QPointF(700, 70), QPointF(120, 480), QPointF(690, 470), QPointF(400, 40)})
        p.drawPath(cloud(c, 70));
    // Scorched ground.
    QPainterPath ground;
    ground.moveTo(0, 520);
    ground.cubicTo(200, 490, 600, 500, 800, 515);
    ground.lineTo(800, 600);
    ground.lineTo(0, 600);
    ground.closeSubpath();
    outlined(p, ground, QColor(0x3B, 0x2F, 0x2C), 2);
    outlinedText(p, QRectF(0, 428, 800, 80), QStringLiteral("TIME OUT"), latinFace(64, true), colour::Orange, 3);
    outlinedText(p, QRectF(0, 528, 800, 50), QStringLiteral("時間切れ！"), japaneseFace(34, true), colour::Paper, 2);
    p.end();
    return image;
}

// --- The fuse ------------------------------------------------------------

void drawRope(QPainter& p, qreal from, qreal to, bool burnt) {
    // A 9-pixel band inked along both edges; save and restore keep its pen and brush changes from
    // reaching the caller.
    const QRectF rope(from, kRopeY - 4.5, to - from, 9);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(burnt ? kCharred : kRope);
    p.drawRect(rope);
    p.setPen(QPen(colour::Ink, 2));
    p.drawLine(QPointF(from, rope.top()), QPointF(to, rope.top()));
    p.drawLine(QPointF(from, rope.bottom()), QPointF(to, rope.bottom()));
    // The twist of the rope, or the embers of a burnt one.
    if (!burnt) {
        p.setPen(QPen(kRopeDark, 1.5));
        for (qreal x = from + 3; x < to - 1; x += 7)
            p.drawLine(QPointF(x, rope.bottom() - 1), QPointF(x + 4, rope.top() + 1));
    } else {
        p.setPen(Qt::NoPen);
        for (qreal x = from + 5; x < to - 2; x += 11) {
            p.setBrush(kEmber);
            // Embers sit every 11 pixels and alternate 1.5 above or below the centre line by the
            // parity of int(x) / 11, so the pattern follows absolute x in the picture.
            p.drawEllipse(QPointF(x, kRopeY + ((int(x) / 11) % 2 ? 1.5 : -1.5)), 1.8, 1.8);
        }
    }
    p.restore();
}

void drawSpark(QPainter& p, const QPointF& c, qreal r) {
    p.save();
    p.setPen(QPen(colour::Orange, 2, Qt::SolidLine, Qt::RoundCap));
    // Eight rays 45° apart, turned by 10°, run from 0.45 r out to r around a star of radius 0.6 r.
    for (int i = 0; i < 8; ++i) {
        const qreal a = qDegreesToRadians(i * 45.0 + 10);
        p.drawLine(c + QPointF(qCos(a), qSin(a)) * r * 0.45, c + QPointF(qCos(a), qSin(a)) * r);
    }
    outlined(p, star(c, r * 0.6, r * 0.28), colour::Yellow, 1.2);
    p.restore();
}

QImage fuseFirst(bool lit) {
    QImage image = canvas(kFuseEndWidth, kFuseHeight);
    QPainter p;
    beginPaint(p, image);
    // The rope starts at x 30, right of the stopwatch, and runs to the edge where a middle piece
    // continues it.
    drawRope(p, 30, kFuseEndWidth, lit);
    // A stopwatch where the fuse starts.
    const QPointF c(19, 26);
    outlined(p, roundedRect(QRectF(c.x() - 3, c.y() - 19, 6, 5), 1.5), colour::GreyBlue);
    QPainterPath face;
    face.addEllipse(c, 14, 14);
    outlined(p, face, lit ? QColor(0xFF, 0xE1, 0xC2) : colour::White);
    p.setPen(QPen(lit ? colour::Red : colour::Ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    // The lit hand is red and points down to the right; the unlit one points straight up.
    p.drawLine(c, c + (lit ? QPointF(8, 4) : QPointF(0, -9)));
    p.setPen(QPen(colour::Ink, 1.5));
    for (int i = 0; i < 12; i += 3) {
        const qreal a = qDegreesToRadians(i * 30.0);
        p.drawLine(c + QPointF(qCos(a), qSin(a)) * 10.5, c + QPointF(qCos(a), qSin(a)) * 12.5);
    }
    p.end();
    return image;
}

QImage fuseMiddle(bool lit) {
    QImage image = canvas(kFuseMiddleWidth, kFuseHeight);
    QPainter p;
    beginPaint(p, image);
    // The rope fills the whole 60-pixel width, so middle pieces placed edge to edge form one
    // continuous rope.
    drawRope(p, 0, kFuseMiddleWidth, lit);
    p.end();
    return image;
}

QImage fuseLast(bool lit) {
    QImage image = canvas(kFuseEndWidth, kFuseHeight);
    QPainter p;
    beginPaint(p, image);
    drawRope(p, 0, 30, lit);
    const QPointF c(54, 27);
    if (lit) {
        QRadialGradient glow(c, 30);
        glow.setColorAt(0, QColor(0xFF, 0x6A, 0x3D, 200));
        glow.setColorAt(1, QColor(0xFF, 0x6A, 0x3D, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, 30, 30);
    }
    // The bomb: a round body, a cap, a shine.
    QPainterPath body;
    body.addEllipse(c + QPointF(0, 2), 18, 18);
    QRadialGradient shade(c + QPointF(-6, -4), 24);
    shade.setColorAt(0, lit ? QColor(0x8A, 0x3A, 0x3A) : QColor(0x5A, 0x66, 0x78));
    shade.setColorAt(1, lit ? QColor(0x3A, 0x10, 0x14) : QColor(0x22, 0x2A, 0x36));
    outlined(p, body, shade);
    outlined(p, roundedRect(QRectF(c.x() - 14, c.y() - 17, 10, 8), 2), colour::GreyBlue, 1.5);
    p.setPen(QPen(QColor(255, 255, 255, 170), 3, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree: the shine starts at 100° and sweeps 70°.
    p.drawArc(QRectF(c.x() - 11, c.y() - 8, 12, 12), 100 * 16, 70 * 16);
    // The rope runs into the cap.
    p.setPen(QPen(lit ? kCharred : kRope, 5, Qt::SolidLine, Qt::RoundCap));
    // The lead joins the rope's end at (29, kRopeY) to the cap, where the spark sits when lit.
    p.drawLine(QPointF(29, kRopeY), QPointF(c.x() - 12, c.y() - 14));
    if (lit) drawSpark(p, QPointF(c.x() - 10, c.y() - 16), 11);
    p.end();
    return image;
}

// --- The explosion -------------------------------------------------------

QPainterPath burst(const QPointF& c, qreal outer, qreal inner, int points, qreal turn) {
    // Alternates outer and inner radius over 2 × points vertices, 180 / points degrees apart; each
    // index not a multiple of 4 is pulled in to 0.88, so outer tips alternate long and short and
    // every inner vertex sits at 0.88 × inner. With 12 points the 24 vertices are 15° apart.
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const qreal r = (i % 2 == 0 ? outer : inner) * (i % 4 == 0 ? 1.0 : 0.88);
        const qreal a = qDegreesToRadians(turn + i * 180.0 / points);
        const QPointF pt = c + QPointF(qCos(a), qSin(a)) * r;
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QImage explosionFrame(int step) {
    const QSize size = kExplosion.size();
    QImage image = canvas(size.width(), size.height());
    QPainter p;
    beginPaint(p, image);
    paintSmokySky(p, image.rect());
    const QPointF c(size.width() / 2.0, size.height() / 2.0 + 10);
    // Steps 0, 1, 2 give scales 0.45, 0.8 and 1.15; at step 2 the longest red tips reach 172.5
    // pixels from a centre at y 160, past the frame's edges.
    const qreal scale = 0.45 + step * 0.35;
    if (step == 2) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x6F, 0x66, 0x6C, 220));
        for (int i = 0; i < 7; ++i) {
            const qreal a = qDegreesToRadians(i * 51.0 + 20);
            p.drawPath(cloud(c + QPointF(qCos(a) * 135, qSin(a) * 95), 62));
        }
    }
    // Largest burst first so each smaller one covers the middle of the one before.
    outlined(p, burst(c, 150 * scale, 95 * scale, 12, step * 9.0), colour::Red, 3);
    outlined(p, burst(c, 112 * scale, 72 * scale, 10, 14 + step * 7.0), colour::Orange, 2.5);
    outlined(p, burst(c, 74 * scale, 48 * scale, 8, 4.0), colour::Yellow, 2);
    // Flying debris.
    for (int i = 0; i < 6 + step * 3; ++i) {
        // Debris counts 6, 9 and 12 sit just outside the red burst, on an ellipse squashed to 0.75
        // in height.
        const qreal a = qDegreesToRadians(i * (360.0 / (6 + step * 3)) + 17);
        const qreal r = 150 * scale + 14 + (i % 3) * 10;
        outlined(p, star(c + QPointF(qCos(a) * r, qSin(a) * r * 0.75), 7 + step, 3), colour::Yellow, 1.5);
    }
    const QString word = step == 0   ? QStringLiteral("BOM!")
                         : step == 1 ? QStringLiteral("BOOM!!")
                                     : QStringLiteral("BOOOOM!!!");
    outlinedText(p, QRectF(0, c.y() - 40, size.width(), 80), word, latinFace(28 + step * 10, true), colour::White, 3);
    p.end();
    return image;
}

}  // namespace

void addTypingScreenPictures(PictureList& out) {
    // BOM0..2 are the unlit first, middle and last pieces and BOM3..5 the lit ones, so a lit
    // piece's number is its unlit number plus 3; TOUT0..2 follow the explosion steps.
    out.append({QStringLiteral("pic/Typ/FSTD.bmp"), typingBackground()});
    out.append({QStringLiteral("pic/Typ/FTOUT.bmp"), timeOutBackground()});
    for (int step = 0; step < 3; ++step)
        out.append({QStringLiteral("pic/Typ/TOUT%1.bmp").arg(step), explosionFrame(step)});
    out.append({QStringLiteral("pic/Typ/BOM0.bmp"), fuseFirst(false)});
    out.append({QStringLiteral("pic/Typ/BOM1.bmp"), fuseMiddle(false)});
    out.append({QStringLiteral("pic/Typ/BOM2.bmp"), fuseLast(false)});
    out.append({QStringLiteral("pic/Typ/BOM3.bmp"), fuseFirst(true)});
    out.append({QStringLiteral("pic/Typ/BOM4.bmp"), fuseMiddle(true)});
    out.append({QStringLiteral("pic/Typ/BOM5.bmp"), fuseLast(true)});
}

}  // namespace quenor::art
