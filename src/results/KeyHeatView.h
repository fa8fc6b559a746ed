#pragma once

#include "results/KeyHeatRules.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace quenor {

// The graph screen's fourth view: the JIS keyboard with every key tinted by
// its miss rate or mean interval over the user's last 10 / 50 / all runs, a
// legend, and the numbers of the key under the mouse or chosen with the
// arrow keys.
class KeyHeatView : public QWidget {
    Q_OBJECT
public:
    // `load` reads the sum of the last N runs (0: all); it throws AppError.
    using Loader = std::function<KeyTally(int lastRuns)>;
    KeyHeatView(const QImage& keyboard, Loader load, QWidget* parent);

    // Reads the chosen span again (when the view is shown). False after the
    // error box.
    bool refresh();

    HeatMeasure measure() const { return measure_; }
    void setMeasure(HeatMeasure measure);
    // Index into kHeatSpans.
    int span() const { return span_; }
    bool setSpan(int index);
    int selectedKey() const { return selected_; }
    void selectKey(int key);
    // The key whose numbers are shown: the hovered one, else the selected one.
    int shownKey() const { return hovered_ >= 0 ? hovered_ : selected_; }
    QString infoText() const;
    const QImage& picture() const { return picture_; }
    const std::array<KeyCount, KeyTable::kKeyCount>& counts() const { return counts_; }
    QPushButton* measureButton(HeatMeasure m) const { return measureButtons_[m == HeatMeasure::MissRate ? 0 : 1]; }
    QPushButton* spanButton(int index) const { return spanButtons_[size_t(index)]; }
    // Where the keyboard picture lies in the view.
    static QRect keyboardPlace();

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    int keyAt(const QPoint& pos) const;
    void redraw();
    void syncButtons();

    KeyTable table_;
    QImage keyboard_;
    Loader load_;
    HeatMeasure measure_ = HeatMeasure::MissRate;
    int span_ = 0;
    int selected_ = -1;
    int hovered_ = -1;
    std::array<KeyCount, KeyTable::kKeyCount> counts_{};
    QImage picture_;
    std::array<QPushButton*, 2> measureButtons_{};
    std::array<QPushButton*, 3> spanButtons_{};
    QLabel* info_ = nullptr;
};

}  // namespace quenor
