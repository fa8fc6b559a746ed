#include "core/ui/PictureBox.h"

#include <QComboBox>
#include <QListWidget>
#include <QPainter>

namespace quenor {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

bool PictureBox::setPicture(const QImage& image) {
    // The same image data unchanged since: nothing to repaint. Any change
    // to an image's pixels gives it a new cache key.
    if (!image.isNull() && image.cacheKey() == picture_.cacheKey()) return false;
    picture_ = image;
    update();
    return true;
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) p.drawImage(0, 0, picture_);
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
    return found;
}

}  // namespace quenor
