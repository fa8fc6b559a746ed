// The program's icon for the desktop menu: the frog on a round pond tile.

#include "ArtKit.h"

#include <algorithm>

namespace quenor::art {

namespace {
// The icon is designed on a 160 × 160 grid, the frog's own box.
constexpr qreal kGrid = 160.0;
}  // namespace

QImage appIcon(int size) {
    QImage image = clearCanvas(size, size);
    QPainter p;
    beginPaint(p, image);
    p.scale(size / kGrid, size / kGrid);
    // Small sizes would lose the ink outline in the blur; keep it at least one
    // real pixel wide.
    const qreal outline = std::max<qreal>(2.0, kGrid / size);
    const QRectF tile(4, 4, kGrid - 8, kGrid - 8);
    outlined(p, roundedRect(tile, 28), verticalGradient(tile.top(), tile.bottom(), colour::SkyPale, colour::Sky),
             outline);
    // A lily pad the frog sits on.
    QPainterPath pad;
    pad.addEllipse(QPointF(80, 138), 62, 14);
    outlined(p, pad, colour::Pond, outline);
    // The frog fills the tile: its box is scaled a little larger and lifted
    // so that the head reaches the upper part of the tile.
    p.translate(80, 80);
    p.scale(1.12, 1.12);
    p.translate(-80, -86);
    drawFrog(p, FrogMood::Neutral, false);
    p.end();
    return image;
}

void addAppIcons(PictureList& out) {
    for (int size : kAppIconSizes)
        out.push_back({QStringLiteral("%1x%1/apps/quenor-typing.png").arg(size), appIcon(size)});
}

}  // namespace quenor::art
