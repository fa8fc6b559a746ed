#pragma once

#include <QImage>
#include <QWidget>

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

// Renders `source` with its children into the target's persistent image at
// the target's top-left corner and makes that image the target's picture.
void gzPaintToPicture(QWidget& source, PictureBox& target);

// The 0-based index of the last entry whose item data equals `value`; -1 when
// none does or when `list` is neither a combo box nor a list box.
int giFindItemData(const QWidget* list, qint32 value);

}  // namespace quenor
