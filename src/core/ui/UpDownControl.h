#pragma once

#include <QWidget>

namespace quenor {

class PictureButton;

// The up-down (spin) control: an up arrow above a down arrow, both picture
// buttons (pic/ui/updown_up.png, pic/ui/updown_down.png). Each arrow click
// is reported (also at a bound, where the value stays), then a changed value
// within the range. The arrows are named after the control: "<name>Up" and
// "<name>Down".
class UpDownControl : public QWidget {
    Q_OBJECT
public:
    UpDownControl(const QString& name, QWidget* parent);

    // The range starts at [0, 0]; setting it puts the value at its minimum.
    void setRange(int minimum, int maximum);
    int value() const { return value_; }
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    // Sets the value (kept within the range); reports a change only when it differs.
    void setValue(int value);
    // Whether Tab reaches the arrows (it does unless told).
    void setFocusable(bool focusable);
    // The gap between the arrows in pixels.
    void setSpacing(int px);

    PictureButton* upButton() const { return up_; }
    PictureButton* downButton() const { return down_; }

signals:
    void upClick();
    void downClick();
    void change(int value);

private:
    int min_ = 0, max_ = 0, value_ = 0;
    PictureButton* up_;
    PictureButton* down_;
};

}  // namespace quenor
