#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace quenor {

// A button with a picture face from pic/ui/<artwork>.png, or a painted face
// in the button's hue when the picture is missing. Tab reaches it, Space and
// Enter press it; other keys go on to the screen.
class ArtButton : public QPushButton {
    Q_OBJECT
public:
    ArtButton(const QString& text, const QString& artwork, QColor hue, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QImage face_;
    QColor hue_;
};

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

// The up-down (spin) control: an up arrow and a down arrow.
class UpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget* parent);
    QPushButton* upButton() const { return up_; }
    QPushButton* downButton() const { return down_; }

signals:
    void upClicked();
    void downClicked();

private:
    QPushButton* up_;
    QPushButton* down_;
};

// The flat two-state picture button: a click (or Space/Enter when it has the
// focus) reports its index; the pressed state shows the current choice.
class TwoStateButton : public QWidget {
    Q_OBJECT
public:
    TwoStateButton(int index, const QString& text, const QString& artwork, QWidget* parent);
    int index() const { return index_; }
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed);

signals:
    void clicked(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int index_;
    QString text_;
    QImage face_;
    QImage pressedFace_;
    bool pressed_ = false;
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
