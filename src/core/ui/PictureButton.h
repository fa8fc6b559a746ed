#pragma once

#include <QImage>
#include <QPushButton>
#include <QString>

class QPainter;

namespace quenor {

// What a button does on its screen. Its face picture is drawn in the role's
// hue, and so is the painted face that stands in when the picture is missing.
enum class ButtonRole {
    Go,      // go on: SELECT, ENTRY, START, the genres
    Back,    // back and end
    Option,  // options and tools: Option, HELP, Print, Graph, CSV
    Send,    // sending to the ranking server
    Choice,  // the lesson genre and its weak-key practice, the up-down arrows
};

QColor buttonHue(ButtonRole role);

// The one command button of the screens: a picture face from
// pic/ui/<face>.png (pic/ui/<face>_down.png while pressed or checked), or a
// painted face with the caption in the role's hue when the program folder
// has no such picture.
//
// A focusable button (the default) is reached with Tab, shows a red ring
// while it has the focus and is pressed with Space or Enter; the arrow keys
// Up and Down always go on to the screen. A checkable button is a two-state
// button whose state the screen sets: a click reports itself but does not
// change the state.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    PictureButton(const QString& face, const QString& caption, ButtonRole role, QWidget* parent);

    const QString& face() const { return face_; }
    // Another face and caption, for a button whose word changes with the screen.
    void setFace(const QString& face, const QString& caption);
    ButtonRole role() const { return role_; }
    void setFocusable(bool focusable);
    bool focusable() const { return focusPolicy() != Qt::NoFocus; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The screen decides the checked state.
    void nextCheckState() override {}

private:
    void loadFaces();
    void paintPaintedFace(QPainter& p, bool sunk) const;

    QString face_;
    ButtonRole role_;
    bool facesLoaded_ = false;
    QImage up_;
    QImage down_;
};

// The keyboard focus of a control: a red ring along its edge.
void paintFocusRing(QPainter& p, const QRect& area);

}  // namespace quenor
