/*
 * Two painted widgets for the result screen: a label that shrinks its font until its text fits,
 * and a picture that draws its word as outlined text when its artwork image is missing.
 */
#include "results/ResultWidgets.h"

#include "core/ui/Artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace quenor {

FitLabel::FitLabel(QWidget* parent) : QLabel(parent) {}

QFont FitLabel::fittedFont() const {
    QFont f = font();
    const int room = contentsRect().width() - 2 * margin();
    const bool pixels = f.pixelSize() > 0;
    // Shrinks one step at a time, 1 pixel or half a point depending on how the font was sized, and
    // stops at 6 pixels or 4.5 points even if the text still does not fit.
    for (;;) {
        if (QFontMetrics(f).horizontalAdvance(text()) <= room) break;
        if (pixels) {
            if (f.pixelSize() <= 6) break;
            f.setPixelSize(f.pixelSize() - 1);
        } else {
            if (f.pointSizeF() <= 4.5) break;
            f.setPointSizeF(f.pointSizeF() - 0.5);
        }
    }
    return f;
}

void FitLabel::paintEvent(QPaintEvent* e) {
    const QFont fitted = fittedFont();
    // When no shrinking was needed, QLabel paints as usual.
    if (fitted == font()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setFont(fitted);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, area, int(alignment()), palette(), isEnabled(), text(), foregroundRole());
}

ArtPicture::ArtPicture(const QString& text, const QString& artwork, QColor hue, QWidget* parent)
    : QWidget(parent), text_(text), picture_(screenArtwork(artwork)), hue_(hue) {
    // Clicks pass through the picture to the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ArtPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) {
        p.drawImage(rect(), picture_);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = japaneseFont(qMax(10, height() * 11 / 20), true);
    f.setItalic(true);
    QPainterPath path;
    path.addText(0, 0, f, text_);
    const QRectF box = path.boundingRect();
    // The text is only scaled down, never up, to fit the width less 4 pixels a side, then
    // centered.
    const double scale = qMin(1.0, (width() - 8) / box.width());
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(scale, scale);
    p.translate(-box.center());
    p.setPen(QPen(palette::Ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(hue_);
    p.drawPath(path);
}

}  // namespace quenor
