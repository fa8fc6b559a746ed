#pragma once

#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QPainter;

namespace quenor {

// The hue of a button's role: go = green, back/end = grey-blue, options = orange.
enum class ButtonRole { Go, Back, Option, Genre };

// A command button with a picture face (pic/ui/<face>.png when the artwork is
// there, a painted face otherwise). Space and Enter press it when it has the
// focus, like any button of these screens.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    PictureButton(const QString& face, const QString& caption, ButtonRole role, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString face_;
    ButtonRole role_;
};

// The up-down (spin) control: two arrows that step a value within its range.
// Each arrow click is reported (also at a bound, where the value stays), then
// a changed value.
class SpinArrows : public QWidget {
    Q_OBJECT
public:
    SpinArrows(int minimum, int maximum, QWidget* parent);
    int value() const { return value_; }
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    // Sets the value (kept within the range); reports a change only when it differs.
    void setValue(int value);
    QPushButton* upButton() const { return up_; }
    QPushButton* downButton() const { return down_; }

signals:
    void upClick();
    void downClick();
    void change(int value);

private:
    int min_, max_, value_;
    QPushButton* up_;
    QPushButton* down_;
};

// A sentence made of three labels side by side, the middle one bold
// ("名前を選択して「 ", "SELECT", "」を押してください。").
QWidget* makeThreePartLabel(const QString& left, const QString& bold, const QString& right, QWidget* parent);

// Where a main screen keeps its controls, and the size of a button face.
inline const QRect PaperPanel(40, 88, 720, 420);
inline const QSize ButtonSize(140, 44);

// The paper panel in the middle of a main screen.
void paintPaperPanel(QPainter& p, const QRect& area);

// The screen background: pic/ui/<name>.png when there, otherwise the common
// sky and title band with the paper panel.
void paintScreenArtwork(QPainter& p, const QRect& area, const QString& name, const QString& caption);

}  // namespace quenor
