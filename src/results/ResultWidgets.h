#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QWidget>

namespace quenor {

// A label whose text always shows in full: a text wider than the box (a
// run number from 10000, a count like "1200(1187)", a wider fallback face)
// is drawn in a font shrunk until it fits.
class FitLabel : public QLabel {
    Q_OBJECT
public:
    explicit FitLabel(QWidget* parent);
    // The font the text is drawn in.
    QFont fittedFont() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// A picture from pic/ui, or a painted word when it is missing.
class ArtPicture : public QWidget {
    Q_OBJECT
public:
    ArtPicture(const QString& text, const QString& artwork, QColor hue, QWidget* parent);
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString text_;
    QImage picture_;
    QColor hue_;
};

}  // namespace quenor
