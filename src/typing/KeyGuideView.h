#pragma once

#include <QWidget>

namespace quenor {

class KeyGuide;

// picKeyBoad(0): shows the guide's composite in place, so a key repaints
// only the keys it changed and no copy of the picture is made per key.
class KeyGuideView : public QWidget {
    Q_OBJECT
public:
    KeyGuideView(KeyGuide& guide, QWidget* parent = nullptr);
    // Schedules a repaint of what the guide changed; returns that region.
    QRegion guideChanged();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    KeyGuide& guide_;
};

}  // namespace quenor
