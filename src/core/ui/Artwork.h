#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace quenor {

// The game's palette (the pond and the sky).
namespace palette {
inline const QColor Sky{0x7E, 0xC8, 0xF0};
inline const QColor SkyPale{0xE8, 0xF6, 0xFF};
inline const QColor Pond{0x5D, 0xBB, 0x63};
inline const QColor Orange{0xFF, 0x9F, 0x1C};
inline const QColor Red{0xE6, 0x39, 0x46};
inline const QColor Ink{0x22, 0x31, 0x3F};
inline const QColor Paper{0xFF, 0xFD, 0xF6};
inline const QColor TextPanel{0x1D, 0x2B, 0x3A};
}  // namespace palette

// Noto Sans CJK JP at a pixel size: Qt would pick Chinese glyph shapes under
// a Chinese locale unless the family is named.
QFont japaneseFont(int pixelSize, bool bold = false);
// The monospaced face of the typed text.
QFont monospaceFont(int pixelSize);

// A screen's own artwork from pic/ui/<name>.png of the program folder; a
// null image when it is not there (screens then paint their plain look).
QImage screenArtwork(const QString& name);

// The common look of a main screen: the sky, and the caption on a title band.
void paintScreenBackground(QPainter& p, const QRect& area, const QString& caption);

}  // namespace quenor
