// The frog that watches the player, the level badges and the level bird.

#include "ArtKit.h"

#include <QRadialGradient>
#include <QtMath>

namespace quenor::art {

namespace {

const QColor kFrogGreen = colour::Pond;
const QColor kFrogBelly(0xE6, 0xF6, 0xC8);
const QColor kCheek(0xFF, 0x9E, 0xAE);
// Skin used for the TimeOut mood in place of the pond green.
const QColor kSinged(0x6E, 0x7F, 0x5C);

// Fills the whole 160 × 160 box: sky, water from y 112, two ripple strokes and a lily pad. With
// timeOut, each colour is swapped for a muted one.
void frogScenery(QPainter& p, bool timeOut) {
    p.fillRect(QRectF(0, 0, 160, 160),
               timeOut ? verticalGradient(0, 160, QColor(0xB9, 0x9A, 0x8A), QColor(0x6E, 0x5A, 0x56))
                       : verticalGradient(0, 110, colour::Sky, colour::SkyPale));
    QPainterPath water;
    water.addRect(QRectF(0, 112, 160, 48));
    outlined(p, water, timeOut ? QColor(0x7A, 0x8C, 0x96) : colour::Water, 0);
    p.setPen(QPen(QColor(255, 255, 255, 140), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 150), QPointF(30, 150));
    p.drawLine(QPointF(128, 146), QPointF(148, 146));
    QPainterPath pad;
    pad.moveTo(80, 140);
    // The path starts at the pad's centre and sweeps 320° from 110° to 70°. Closing back to the
    // centre leaves a 40° wedge notch at the top.
    pad.arcTo(QRectF(14, 126, 132, 28), 110, 320);
    pad.closeSubpath();
    outlined(p, pad, timeOut ? QColor(0x5C, 0x6B, 0x4A) : colour::PondDark);
}

// The defaults, open eyes and a smile, are what Neutral keeps.
struct FrogFace {
    enum class Eyes { Open, Closed, Happy, Wide, Dizzy, Side } eyes = Eyes::Open;
    enum class Mouth { Smile, O, Grin, Wavy, Croak } mouth = Mouth::Smile;
};

// Each eye is a skin-coloured bump. Closed and Happy return before the white is drawn, so they
// show only a lid stroke on the bump.
void drawEye(QPainter& p, const QPointF& c, FrogFace::Eyes eyes, const QColor& skin, bool left) {
    QPainterPath bump;
    bump.addEllipse(c, 21, 20);
    outlined(p, bump, skin);
    using E = FrogFace::Eyes;
    if (eyes == E::Closed) {
        p.setPen(QPen(colour::Ink, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-10, 2), c + QPointF(10, 2));
        return;
    }
    if (eyes == E::Happy) {
        p.setPen(QPen(colour::Ink, 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - 10, c.y() - 4, 20, 16), 20 * 16, 140 * 16);
        return;
    }
    QPainterPath white;
    white.addEllipse(c, 15, 15);
    outlined(p, white, colour::White);
    if (eyes == E::Dizzy) {
        QPainterPath spiral;
        spiral.moveTo(c);
        for (int i = 1; i <= 40; ++i) {
            // There are 40 steps of 0.45 rad each, and the radius grows 0.3 px per step to 12 px,
            // inside the 15 px white. The right eye turns the other way so the two spirals mirror.
            const qreal a = i * 0.45 * (left ? 1 : -1);
            const qreal r = i * 0.3;
            spiral.lineTo(c + QPointF(qCos(a) * r, qSin(a) * r));
        }
        p.setPen(QPen(colour::Ink, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(spiral);
        return;
    }
    // The pupil normally sits 2 px low. Wide shrinks it to 4.5 px, and Side shifts both pupils 7
    // px to the right.
    QPointF look(0, 2);
    qreal r = 8;
    if (eyes == E::Wide) r = 4.5;
    if (eyes == E::Side) look = QPointF(7, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::Ink);
    p.drawEllipse(c + look, r, r);
    p.setBrush(colour::White);
    p.drawEllipse(c + look + QPointF(-r * 0.35, -r * 0.4), r * 0.32, r * 0.32);
}

// Coordinates are absolute in the 160 box. drawFrog's lift translation is still active when this
// runs.
void drawMouth(QPainter& p, FrogFace::Mouth mouth) {
    using M = FrogFace::Mouth;
    p.setPen(QPen(colour::Ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (mouth) {
        case M::Smile:
            // Qt arc angles are in sixteenths of a degree. The sweep from 200° to 340° is the
            // lower part of the ellipse, which reads as a smile.
            p.drawArc(QRectF(60, 70, 40, 22), 200 * 16, 140 * 16);
            break;
        case M::O: {
            QPainterPath o;
            o.addEllipse(QPointF(80, 88), 7, 8);
            outlined(p, o, QColor(0xB0, 0x3A, 0x4A));
            break;
        }
        case M::Grin: {
            QPainterPath g;
            g.moveTo(58, 80);
            g.quadTo(80, 84, 102, 80);
            // The top edge bows only 4 px while the lower curve's control point drops to y 108,
            // giving an open, downward-bulging grin.
            g.quadTo(80, 108, 58, 80);
            g.closeSubpath();
            outlined(p, g, QColor(0xB0, 0x3A, 0x4A));
            QPainterPath tongue;
            tongue.addEllipse(QPointF(80, 93), 8, 4.5);
            outlined(p, tongue, kCheek, 0);
            break;
        }
        case M::Wavy: {
            QPainterPath w;
            w.moveTo(64, 86);
            // Four half-waves, each 8 px wide, run from x 64 to 96. Their control points alternate
            // 5 px above and below y 86.
            for (int i = 1; i <= 4; ++i) w.quadTo(64 + i * 8 - 4, 86 + (i % 2 ? -5 : 5), 64 + i * 8, 86);
            p.drawPath(w);
            break;
        }
        case M::Croak:
            p.drawArc(QRectF(64, 74, 32, 14), 200 * 16, 140 * 16);
            break;
    }
}

}  // namespace

void drawFrog(QPainter& p, FrogMood mood, bool scenery) {
    p.save();
    const bool timeOut = mood == FrogMood::TimeOut;
    if (scenery) frogScenery(p, timeOut);
    const QColor skin = timeOut ? kSinged : kFrogGreen;
    // Cleared raises the frog 16 px as a jump, and Stretch raises it 6 px.
    qreal lift = 0;
    if (mood == FrogMood::Cleared) lift = -16;
    if (mood == FrogMood::Stretch) lift = -6;
    // A shadow on the pad stays put when the frog jumps.
    p.setPen(Qt::NoPen);
    // The shadow is drawn before the translation so it stays on the pad. While jumping it is
    // narrower and fainter.
    p.setBrush(QColor(0, 0, 0, mood == FrogMood::Cleared ? 30 : 50));
    p.drawEllipse(QPointF(80, 140), mood == FrogMood::Cleared ? 34 : 44, 7);
    p.translate(0, lift);

    // Raised arms are drawn before the body so the body hides their shoulder ends. Resting hands
    // are drawn after the belly, in front of it.
    const bool armsUp = mood == FrogMood::Cleared || mood == FrogMood::Stretch;
    // Legs, then arms behind or before the body.
    QPainterPath feet;
    feet.addEllipse(QPointF(50, 134), 17, 8);
    feet.addEllipse(QPointF(110, 134), 17, 8);
    outlined(p, feet.simplified(), skin);
    if (armsUp) {
        for (int side : {-1, 1}) {
            QPainterPath arm;
            arm.moveTo(80 + side * 34, 104);
            arm.quadTo(80 + side * 58, 86, 80 + side * 62, 58);
            // The stroker turns the arm curve into a closed 13 px band that outlined can fill and
            // ink like any shape.
            QPainterPathStroker s;
            s.setWidth(13);
            s.setCapStyle(Qt::RoundCap);
            outlined(p, s.createStroke(arm), skin);
            QPainterPath hand;
            hand.addEllipse(QPointF(80 + side * 62, 54), 9, 8);
            outlined(p, hand, skin);
        }
    }
    QPainterPath body;
    body.addEllipse(QPointF(80, 108), 48, 32);
    QPainterPath head;
    head.addEllipse(QPointF(80, 78), 56, 36);
    // Uniting head and body before outlining gives one ink edge around both, with no line where
    // they overlap.
    QPainterPath frog = body.united(head).simplified();
    QRadialGradient shade(QPointF(70, 70), 90);
    shade.setColorAt(0, skin.lighter(118));
    shade.setColorAt(1, skin.darker(108));
    outlined(p, frog, shade);
    QPainterPath belly;
    belly.addEllipse(QPointF(80, 114), 30, 21);
    outlined(p, belly, timeOut ? QColor(0xC7, 0xC9, 0xB0) : kFrogBelly, 0);
    if (!armsUp) {
        QPainterPath hands;
        hands.addEllipse(QPointF(62, 126), 10, 7);
        hands.addEllipse(QPointF(98, 126), 10, 7);
        outlined(p, hands.simplified(), skin);
    }

    FrogFace face;
    using E = FrogFace::Eyes;
    using M = FrogFace::Mouth;
    switch (mood) {
        case FrogMood::Neutral:
            break;
        case FrogMood::Oops:
            face = {E::Wide, M::O};
            break;
        case FrogMood::TimeOut:
            face = {E::Dizzy, M::Wavy};
            break;
        case FrogMood::Cleared:
            face = {E::Happy, M::Grin};
            break;
        case FrogMood::Blink:
            face = {E::Closed, M::Smile};
            break;
        case FrogMood::LookAround:
            face = {E::Side, M::Smile};
            break;
        case FrogMood::Croak:
            face = {E::Happy, M::Croak};
            break;
        case FrogMood::Stretch:
            face = {E::Closed, M::O};
            break;
    }
    // The eyes sit at y 50, above the head ellipse's top, so the bumps stick out over the outline.
    drawEye(p, QPointF(54, 50), face.eyes, skin, true);
    drawEye(p, QPointF(106, 50), face.eyes, skin, false);
    p.setPen(Qt::NoPen);
    p.setBrush(timeOut ? QColor(0x8A, 0x80, 0x78) : kCheek);
    p.drawEllipse(QPointF(40, 84), 8, 5);
    p.drawEllipse(QPointF(120, 84), 8, 5);
    drawMouth(p, face.mouth);

    if (mood == FrogMood::Croak) {
        QPainterPath sac;
        sac.addEllipse(QPointF(80, 100), 20, 15);
        // The sac is drawn after the mouth and covers the lower part of it.
        outlined(p, sac, QColor(0xF4, 0xF0, 0xD0));
    }
    if (timeOut) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x2A, 0x28, 150));
        p.drawEllipse(QPointF(58, 100), 7, 5);
        p.drawEllipse(QPointF(104, 68), 6, 4);
        p.drawEllipse(QPointF(94, 118), 5, 4);
    }
    // Restoring drops the lift translation, so the signs below stay at fixed positions even when
    // the frog jumps.
    p.restore();

    // Signs around the frog.
    if (mood == FrogMood::Oops) {
        outlinedText(p, QRectF(120, 4, 40, 44), QStringLiteral("!"), latinFace(36, true), colour::Red, 2);
        QPainterPath drop;
        drop.moveTo(22, 22);
        drop.quadTo(30, 36, 22, 40);
        drop.quadTo(14, 36, 22, 22);
        outlined(p, drop, colour::Sky, 1.5);
    }
    if (mood == FrogMood::TimeOut) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9A, 0x94, 0x98, 200));
        p.drawPath(cloud(QPointF(40, 16), 22));
        p.drawPath(cloud(QPointF(124, 12), 18));
        outlined(p, star(QPointF(80, 14), 7, 3), colour::Yellow, 1.2);
        outlined(p, star(QPointF(98, 24), 5, 2.2), colour::Yellow, 1.2);
    }
    if (mood == FrogMood::Cleared) {
        // Four stars, one near each corner of the box.
        for (const QPointF& c : {QPointF(16, 24), QPointF(146, 30), QPointF(24, 96), QPointF(140, 100)})
            outlined(p, star(c, 9, 4), colour::Yellow, 1.5);
    }
    if (mood == FrogMood::Croak) {
        outlined(p, roundedRect(QRectF(100, 4, 56, 28), 10), colour::Paper, 2);
        p.setPen(colour::Ink);
        p.setFont(japaneseFace(15, true));
        p.drawText(QRectF(100, 4, 56, 27), Qt::AlignCenter, QStringLiteral("ケロ♪"));
    }
    if (mood == FrogMood::LookAround) {
        p.setPen(QPen(colour::Ink, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(136, 40), QPointF(148, 34));
        p.drawLine(QPointF(138, 50), QPointF(152, 50));
    }
}

// --- Level badges ---------------------------------------------------------

namespace {

QColor levelColour(int level) {
    // From the pond's green through the sky to a warm gold.
    static const QColor colours[] = {
        {0x5D, 0xBB, 0x63}, {0x4C, 0xB0, 0x8A}, {0x3F, 0xA7, 0xB8}, {0x3E, 0x93, 0xD9}, {0x5B, 0x7B, 0xE0},
        {0x8A, 0x6C, 0xD8}, {0xC0, 0x5F, 0xB8}, {0xE6, 0x5A, 0x6E}, {0xF2, 0x7E, 0x2F}, {0xE8, 0xB0, 0x1C},
    };
    // qBound clamps the level first, so 0 takes the first green and 12 takes the last gold.
    return colours[qBound(1, level, 10) - 1];
}

QImage levelBadge(int level) {
    QImage image = canvas(96, 48);
    QPainter p;
    beginPaint(p, image);
    const QColor c = levelColour(level);
    const QRectF face(2, 2, 92, 42);
    outlined(p, roundedRect(face, 10), verticalGradient(2, 44, c.lighter(125), c));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawPath(roundedRect(QRectF(7, 5, 82, 15), 6));
    outlinedText(p, QRectF(4, 6, 36, 36), QStringLiteral("Lv"), latinFace(15, true), colour::Paper, 1.5);
    // The number shows the level as passed; only the colour is clamped.
    outlinedText(p, QRectF(34, 2, 58, 42), QString::number(level), latinFace(30, true), colour::White, 2);
    p.end();
    return image;
}

// --- The level bird --------------------------------------------------------

void drawNest(QPainter& p, const QPointF& c, qreal w) {
    // Both curves join the rim points 6 px above c. The lower one pulls toward c.y + 22 and the
    // upper one toward c.y + 2, leaving a bowl-shaped band.
    QPainterPath nest;
    nest.moveTo(c.x() - w / 2, c.y() - 6);
    nest.quadTo(c.x(), c.y() + 22, c.x() + w / 2, c.y() - 6);
    nest.quadTo(c.x(), c.y() + 2, c.x() - w / 2, c.y() - 6);
    nest.closeSubpath();
    outlined(p, nest, QColor(0xB8, 0x86, 0x4B));
    p.setPen(QPen(QColor(0x7A, 0x52, 0x2A), 1.2));
    // Five twig strokes, spaced w/6 apart, hint at woven straw.
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(c.x() - w / 2 + 8 + i * w / 6, c.y() - 2),
                   QPointF(c.x() - w / 2 + 16 + i * w / 6, c.y() + 6));
}

QPainterPath eggPath(const QPointF& c, qreal h) {
    QPainterPath egg;
    // The egg is 0.78 times as wide as it is tall. The control points reach 0.62 w near the top
    // and 0.58 w near the bottom.
    const qreal w = h * 0.78;
    egg.moveTo(c.x(), c.y() - h / 2);
    egg.cubicTo(c.x() + w * 0.62, c.y() - h / 2, c.x() + w * 0.58, c.y() + h / 2, c.x(), c.y() + h / 2);
    egg.cubicTo(c.x() - w * 0.58, c.y() + h / 2, c.x() - w * 0.62, c.y() - h / 2, c.x(), c.y() - h / 2);
    return egg;
}

void levelBackdrop(QPainter& p, int level) {
    // Levels 9 and 10 are in the air: a bluer sky and clouds, with no grass.
    const bool flying = level >= 9;
    p.fillRect(QRectF(0, 0, 96, 96), verticalGradient(0, 96, flying ? colour::Sky : colour::SkyPale,
                                                      flying ? colour::SkyPale : QColor(0xF4, 0xFB, 0xFF)));
    if (!flying) {
        QPainterPath grass;
        grass.addRect(QRectF(0, 78, 96, 18));
        outlined(p, grass, QColor(0xA8, 0xDE, 0x9A), 0);
        p.setPen(QPen(QColor(0x7C, 0xC7, 0x74), 2));
        p.drawLine(QPointF(0, 78), QPointF(96, 78));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawPath(cloud(QPointF(20, 80), 18));
        p.drawPath(cloud(QPointF(80, 20), 14));
    }
}

}  // namespace

void drawBird(QPainter& p, const QPointF& c, qreal size, const QColor& body, const QColor& belly, qreal wingAngle,
              bool beakOpen) {
    p.save();
    p.translate(c);
    // All bird geometry is written for a 100-unit box around c. For example, size 46 scales it to
    // 0.46, so the torso's 34-unit half-width becomes about 15.6 px.
    p.scale(size / 100.0, size / 100.0);
    // Tail, body, belly, head, wing, eye, beak (in a 100 box around c).
    QPainterPath tail;
    tail.moveTo(-30, 8);
    tail.lineTo(-50, 0);
    tail.lineTo(-48, 16);
    tail.closeSubpath();
    outlined(p, tail, body.darker(115));
    QPainterPath torso;
    torso.addEllipse(QPointF(0, 12), 34, 26);
    QPainterPath head;
    head.addEllipse(QPointF(20, -14), 22, 21);
    outlined(p, torso.united(head).simplified(), body);
    QPainterPath tummy;
    tummy.addEllipse(QPointF(6, 20), 20, 14);
    outlined(p, tummy, belly, 0);
    // The nested save keeps the wing's rotation away from the eye and beak. The pivot at (-6, 4)
    // is the wing's shoulder.
    p.save();
    p.translate(-6, 4);
    // The wing tip points left. With y growing downward, a positive Qt rotation swings that tip
    // upward.
    p.rotate(wingAngle);
    QPainterPath wing;
    wing.moveTo(0, 0);
    wing.cubicTo(-14, -4, -38, -2, -44, 8);
    wing.cubicTo(-30, 18, -10, 16, 0, 0);
    outlined(p, wing, body.darker(118));
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(colour::Ink);
    p.drawEllipse(QPointF(27, -18), 4.5, 4.5);
    p.setBrush(colour::White);
    p.drawEllipse(QPointF(25.5, -19.5), 1.6, 1.6);
    p.setBrush(QColor(0xFF, 0xA0, 0xB0, 180));
    p.drawEllipse(QPointF(22, -6), 5, 3);
    QPainterPath beak;
    beak.moveTo(39, -16);
    beak.lineTo(54, beakOpen ? -16 : -11);
    beak.lineTo(40, -7);
    beak.closeSubpath();
    // Opening the beak flattens the upper tip to -16 and adds a lower jaw as a second triangle in
    // the same path.
    if (beakOpen) {
        beak.moveTo(40, -9);
        beak.lineTo(52, -4);
        beak.lineTo(39, -3);
        beak.closeSubpath();
    }
    outlined(p, beak, colour::Orange, 1.6);
    p.restore();
}

void drawLevelCharacter(QPainter& p, int level, int frame) {
    levelBackdrop(p, level);
    // The five entries of each table match frames 0 to 4: wobble is the egg's tilt in degrees, hop
    // is a vertical offset in pixels, and flap is a wing angle.
    static const qreal wobble[] = {0, -10, 0, 10, 0};
    static const qreal hop[] = {0, -5, -10, -5, 0};
    static const qreal flap[] = {-20, 10, 45, 10, -20};
    if (level <= 2) {
        drawNest(p, QPointF(48, 78), 64);
        p.save();
        // Translating to the egg's base makes the rotation rock the egg on its bottom.
        p.translate(48, 74);
        p.rotate(wobble[frame]);
        const QPainterPath egg = eggPath(QPointF(0, -24), 50);
        outlined(p, egg, QColor(0xFF, 0xF6, 0xE4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9F, 0xD8, 0xF5));
        p.drawEllipse(QPointF(-8, -34), 4, 3);
        p.drawEllipse(QPointF(7, -16), 5, 3.5);
        p.drawEllipse(QPointF(-6, -8), 3, 2);
        if (level == 2) {
            // The crack grows over the loop and an eye peeks through it.
            QPainterPath crack;
            crack.moveTo(-16, -26);
            // The crack gets 2 + frame segments. Frame 0 draws 2, and frame 4 draws 6, ending at x
            // -16 + 6 × 32/6 = 16, right across the egg.
            const int teeth = 2 + frame;
            for (int i = 1; i <= teeth; ++i) crack.lineTo(-16 + i * 32.0 / 6, -26 + (i % 2 ? -6 : 2));
            p.setPen(QPen(colour::Ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(crack);
            // The eye shows through the crack only at frames 3 and 4.
            if (frame >= 3) {
                p.setPen(Qt::NoPen);
                p.setBrush(colour::Ink);
                p.drawEllipse(QPointF(4, -28), 2.5, 2.5);
            }
        }
        p.restore();
        p.setPen(QPen(colour::Ink, 1.5, Qt::SolidLine, Qt::RoundCap));
        // Frames 1 and 3 are the tilted ones. Motion lines go on the side the egg leans toward, so
        // frame 1 (wobble -10) gets them on the left.
        if (frame % 2 == 1) {
            const qreal side = wobble[frame] < 0 ? -1 : 1;
            p.drawLine(QPointF(48 + side * 30, 30), QPointF(48 + side * 36, 26));
            p.drawLine(QPointF(48 + side * 32, 40), QPointF(48 + side * 39, 40));
        }
        return;
    }
    if (level <= 4) {
        // A chick; at level 4 out of the nest on the grass.
        if (level == 3) drawNest(p, QPointF(48, 80), 70);
        const QColor chick(0xFF, 0xD8, 0x4A);
        // At level 4 the chick sits 6 px lower and is drawn at 52 px instead of 46. Its wings rise
        // 25° on odd frames, and its beak opens only at frame 2.
        drawBird(p, QPointF(46, 58 + hop[frame] + (level == 3 ? 0 : 6)), level == 3 ? 46 : 52, chick,
                 QColor(0xFF, 0xF0, 0xB0), frame % 2 ? 25 : 0, frame == 2);
        if (level == 3) {
            // The lower half of the shell it just left, round its feet.
            QPainterPath shell;
            shell.moveTo(26, 70);
            const qreal zig[] = {64, 69, 63, 68, 62, 68, 64, 70};
            // Eight points, 5.5 px apart from x 31.5 to 70, make the broken rim. The cubic then
            // curves under the feet back to the start.
            for (int i = 0; i < 8; ++i) shell.lineTo(26 + (i + 1) * 5.5, zig[i]);
            shell.cubicTo(72, 84, 28, 84, 26, 70);
            shell.closeSubpath();
            outlined(p, shell, QColor(0xFF, 0xF6, 0xE4), 1.5);
        }
        return;
    }
    if (level <= 6) {
        const QColor fledgling = level == 5 ? QColor(0xFF, 0xC8, 0x5A) : QColor(0xF6, 0xB6, 0x6A);
        drawBird(p, QPointF(46, 54 + hop[frame]), level == 5 ? 60 : 66, fledgling, QColor(0xFF, 0xEF, 0xC8),
                 flap[frame] * 0.6, frame == 2);
        return;
    }
    if (level <= 8) {
        // A young bird on a branch.
        p.setPen(QPen(QColor(0x8B, 0x5A, 0x2B), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 76), QPointF(96, 70));
        outlined(p, roundedRect(QRectF(70, 60, 14, 8), 4), colour::Pond, 1.5);
        const QColor blue = level == 7 ? QColor(0x6C, 0xB8, 0xF0) : QColor(0x4D, 0xA0, 0xE8);
        drawBird(p, QPointF(48, 48 + hop[frame] * 0.6), level == 7 ? 66 : 72, blue, QColor(0xFF, 0xC8, 0x8A),
                 flap[frame], frame == 2);
        return;
    }
    // Flying; the shining bird of level 10 glows and sparkles.
    if (level == 10) {
        // The glow is painted first so the bird covers it.
        QRadialGradient glow(QPointF(48, 48), 46);
        glow.setColorAt(0, QColor(255, 246, 190, 230));
        glow.setColorAt(1, QColor(255, 246, 190, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(48, 48), 46, 46);
        static const QPointF sparkles[] = {{14, 18}, {82, 14}, {84, 76}, {12, 70}, {50, 8}};
        for (int i = 0; i < 5; ++i) {
            // (i + frame) % 2 swaps the large and small sparkles on each frame, so they twinkle
            // across the loop.
            const qreal r = (i + frame) % 2 ? 6 : 4;
            outlined(p, star(sparkles[i], r, r * 0.42), colour::Yellow, 1.2);
        }
    }
    static const qreal glide[] = {0, -4, -6, -4, 0};
    const QColor body = level == 9 ? QColor(0x3F, 0x8F, 0xE0) : QColor(0xFF, 0xC8, 0x3A);
    const QColor belly = level == 9 ? QColor(0xFF, 0xC8, 0x8A) : QColor(0xFF, 0xF3, 0xC0);
    // The wings are high (60°) at both ends of the loop and lowest (-20°) at frame 2.
    static const qreal flight[] = {60, 25, -20, 25, 60};
    drawBird(p, QPointF(44, 52 + glide[frame]), 76, body, belly, flight[frame], false);
}

void addCharacterPictures(PictureList& out) {
    // Index i pairs a status mood with an idle mood. For example, i = 2 writes KLS2 as TimeOut and
    // KLA2 as Croak.
    static const FrogMood status[] = {FrogMood::Neutral, FrogMood::Oops, FrogMood::TimeOut, FrogMood::Cleared};
    static const FrogMood idle[] = {FrogMood::Blink, FrogMood::LookAround, FrogMood::Croak, FrogMood::Stretch};
    for (int i = 0; i < 4; ++i) {
        for (bool isStatus : {true, false}) {
            // The frog's scenery paints over the whole opaque canvas.
            QImage image = canvas(160, 160);
            QPainter p;
            beginPaint(p, image);
            drawFrog(p, isStatus ? status[i] : idle[i]);
            p.end();
            out.append({QStringLiteral("pic/Typ/%1%2.bmp").arg(isStatus ? "KLS" : "KLA").arg(i), image});
        }
    }
    for (int level = 1; level <= 10; ++level) {
        out.append({QStringLiteral("pic/Typ/LV%1.bmp").arg(level), levelBadge(level)});
        // Frames are named by appending the frame digit to the level number, so level 10 frame 3
        // is LVC103.
        for (int frame = 0; frame < 5; ++frame) {
            QImage image = canvas(96, 96);
            QPainter p;
            beginPaint(p, image);
            drawLevelCharacter(p, level, frame);
            p.end();
            out.append({QStringLiteral("pic/Typ/LVC%1%2.bmp").arg(level).arg(frame), image});
        }
    }
}

}  // namespace quenor::art
