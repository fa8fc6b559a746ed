/*
 * A PictureBox holds an image and, on repaint, copies only the damaged rectangles of it.
 * gzPaintToPicture renders another widget into that image, so the drawing outlives later repaints.
 * giFindItemData searches the item data of a combo box or list box.
 */
#include "core/ui/PictureBox.h"

#include <QComboBox>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>

namespace quenor {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

bool PictureBox::setPicture(const QImage& image) {
    // The same image data unchanged since: nothing to repaint. Any change
    // to an image's pixels gives it a new cache key.
    if (!image.isNull() && image.cacheKey() == picture_.cacheKey()) return false;
    // A null image is always taken, so clearing the picture always repaints.
    picture_ = image;
    update();
    return true;
}

void PictureBox::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (!picture_.isNull()) drawImageInRegion(p, e->region(), QPoint(0, 0), picture_);
}

void drawImageInRegion(QPainter& p, const QRegion& region, QPoint at, const QImage& image) {
    const QRect placed(at, image.size());
    p.save();
    for (const QRect& r : region) {
        const QRect part = r & placed;
        if (part.isEmpty()) continue;
        p.setClipRect(part);
        // The source rectangle is the part moved into image coordinates. With the image at
        // (10,10), the screen part (15,15,5,5) reads image pixels (5,5,5,5).
        p.drawImage(part.topLeft(), image, part.translated(-at));
    }
    p.restore();
}

void gzPaintToPicture(QWidget& source, PictureBox& target) {
    source.repaint();
    QImage image = target.picture();
    if (image.size() != target.size()) {
        QImage resized(target.size(), QImage::Format_RGB32);
        resized.fill(Qt::white);
        if (!image.isNull()) QPainter(&resized).drawImage(0, 0, image);
        image = resized;
    }
    {
        // Painting into the copy detaches it from the shown picture and gives it a new cache key,
        // so setPicture below accepts it.
        QPainter p(&image);
        source.render(&p, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    target.setPicture(image);
    target.repaint();
}

int giFindItemData(const QWidget* list, qint32 value) {
    int found = -1;
    if (const auto* combo = qobject_cast<const QComboBox*>(list)) {
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).toInt() == value) found = i;
    } else if (const auto* box = qobject_cast<const QListWidget*>(list)) {
        for (int i = 0; i < box->count(); ++i)
            if (box->item(i)->data(Qt::UserRole).toInt() == value) found = i;
    }
    // The loops never stop early, so with duplicate values the last index is returned.
    return found;
}

}  // namespace quenor
