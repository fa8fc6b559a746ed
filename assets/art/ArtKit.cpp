/*
 * Fonts, canvases and shape helpers used to draw every generated picture. A picture starts with
 * canvas or clearCanvas and a painter opened by beginPaint. Shapes come from roundedRect, star or
 * cloud and are filled through outlined, outlinedWithShadow or outlinedText, which wrap their pen
 * and brush changes in save and restore so the caller's painter state survives. buttonFace chains
 * all of these into one finished image, and ends its painter before returning it.
 */
#include "ArtKit.h"

#include <QtMath>

namespace quenor::art {

QFont japaneseFace(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    // Hinting is turned off so glyph outlines keep their designed shapes at every pixel size.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont latinFace(int pixelSize, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QImage canvas(int width, int height, const QColor& fill) {
    // Format_RGB32 has no alpha channel, so the fill makes the whole canvas opaque.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QImage clearCanvas(int width, int height) {
    // A premultiplied ARGB image filled with transparent shows only what is painted on it later.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void beginPaint(QPainter& p, QImage& image) {
    // The caller owns the painter and must call p.end() before the image is used or returned, as
    // buttonFace does.
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QPainterPath roundedRect(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void outlined(QPainter& p, const QPainterPath& path, const QBrush& fill, qreal pen, const QColor& ink) {
    p.save();
    p.setBrush(fill);
    // A pen of zero or less fills the shape with no ink edge at all, as the frog's water and belly
    // use.
    if (pen > 0)
        p.setPen(QPen(ink, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        p.setPen(Qt::NoPen);
    p.drawPath(path);
    p.restore();
}

void outlinedWithShadow(QPainter& p, const QPainterPath& path, const QBrush& fill, qreal pen) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour::Shadow);
    // The shadow is the same shape moved 2 px down and drawn first, so the body covers all of it
    // except a 2 px band at the bottom.
    p.drawPath(path.translated(0, 2));
    p.restore();
    outlined(p, path, fill, pen);
}

void outlinedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& fill,
                  qreal outline, const QColor& ink) {
    QPainterPath path;
    // The text is laid out at the origin only to measure it. Subtracting bounds.left() cancels the
    // glyphs' left bearing. For example, a box centred at x 70 with bounds width 40 and left 2
    // gives x = 70 - 20 - 2 = 48, so the text spans 50 to 90.
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    const QFontMetricsF metrics(font);
    // Centre on the advance width and the cap height so words of different
    // shapes sit on one line.
    const qreal x = box.center().x() - bounds.width() / 2 - bounds.left();
    const qreal y = box.center().y() + metrics.capHeight() / 2;
    path.translate(x, y);
    p.save();
    if (outline > 0) {
        // The stroke is twice the requested width because the fill drawn over it hides its inner
        // half, leaving exactly `outline` pixels of ink outside the glyphs.
        p.setPen(QPen(ink, outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(ink);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

QLinearGradient verticalGradient(qreal top, qreal bottom, const QColor& from, const QColor& to) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

QPainterPath star(const QPointF& centre, qreal outer, qreal inner) {
    QPainterPath path;
    // Ten vertices, 36° apart, alternate between the outer radius (even i) and the inner radius.
    // Starting at -90° puts the first point straight up, because y grows downward.
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 == 0 ? outer : inner;
        const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF pt(centre.x() + r * qCos(a), centre.y() + r * qSin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QPainterPath cloud(const QPointF& c, qreal s) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(c + QPointF(-0.55 * s, 0.05 * s), 0.35 * s, 0.28 * s);
    path.addEllipse(c + QPointF(-0.15 * s, -0.15 * s), 0.42 * s, 0.38 * s);
    path.addEllipse(c + QPointF(0.3 * s, -0.05 * s), 0.38 * s, 0.32 * s);
    path.addEllipse(c + QPointF(0.62 * s, 0.08 * s), 0.28 * s, 0.22 * s);
    path.addRoundedRect(QRectF(c.x() - 0.8 * s, c.y() - 0.05 * s, 1.65 * s, 0.36 * s), 0.18 * s, 0.18 * s);
    // simplified merges the overlapping ellipses and bar into one outline, so an ink stroke
    // follows only the outer edge and not the seams between circles.
    return path.simplified();
}

QImage buttonFace(const QString& word, const QColor& fill, bool pressed, int width, int height) {
    QImage image = clearCanvas(width, height);
    QPainter p;
    beginPaint(p, image);
    const qreal drop = pressed ? 2 : 0;
    // The face leaves 7 px below it for the 3 px shadow; with the default 44 px height the face is
    // 37 px tall. Pressing moves the face 2 px down and drops the shadow.
    const QRectF face(2, 2 + drop, width - 4, height - 7);
    if (!pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour::Shadow);
        p.drawPath(roundedRect(face.translated(0, 3), 8));
    }
    QLinearGradient g = verticalGradient(face.top(), face.bottom(), fill.lighter(125), fill);
    if (pressed) g = verticalGradient(face.top(), face.bottom(), fill.darker(110), fill.darker(102));
    outlined(p, roundedRect(face, 8), g);
    // A soft highlight across the top half.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, pressed ? 30 : 70));
    p.drawPath(roundedRect(QRectF(face.left() + 5, face.top() + 3, face.width() - 10, face.height() * 0.38), 5));
    // Small faces (arrows, dialog buttons) take a word no taller than they are.
    int px = qMin(22, int(face.height() * 0.8));
    QFont font = japaneseFace(px, true);
    while (QFontMetricsF(font).horizontalAdvance(word) > face.width() - 20 && px > 10) font = japaneseFace(--px, true);
    outlinedText(p, face, word, font, colour::White, 1.5);
    p.end();
    return image;
}

}  // namespace quenor::art
