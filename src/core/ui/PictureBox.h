#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

namespace quenor {

// A picture box with a persistent image: what is drawn into it stays after
// later repaints.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    const QImage& picture() const { return picture_; }
    // Shows `image`; false (and nothing repainted) when it is the picture
    // already shown.
    bool setPicture(const QImage& image);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage picture_;
};

// Draws the part of `image` (placed at `at`) that falls inside `region`, one
// rectangle at a time. Against a clip of several rectangles the raster engine
// blends span by span and hands large areas to worker threads; a single
// rectangle of an opaque picture is a plain copy.
void drawImageInRegion(QPainter& p, const QRegion& region, QPoint at, const QImage& image);

// Renders `source` with its children into the target's persistent image at
// the target's top-left corner and makes that image the target's picture.
void gzPaintToPicture(QWidget& source, PictureBox& target);

// The 0-based index of the last entry whose item data equals `value`; -1 when
// none does or when `list` is neither a combo box nor a list box.
int giFindItemData(const QWidget* list, qint32 value);

}  // namespace quenor
