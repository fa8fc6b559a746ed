#pragma once

#include "typing/TypeText.h"

#include <QFont>
#include <QRegion>
#include <QWidget>

#include <vector>

namespace quenor {

// picRtc(1): the visible window of the problem text, drawn straight from the
// styled buffer on the dark text panel.
class TypeTextView : public QWidget {
    Q_OBJECT
public:
    TypeTextView(const TypeText& text, QWidget* parent = nullptr);
    // The largest size up to 22 px at which a full line fits the width. It is
    // measured when first needed: the typing screen is built hidden at start.
    const QFont& textFont() const;
    // Fits the font to the width again and repaints the whole window.
    void fitFont();
    // Schedules a repaint of what changed in the text since the last call:
    // the cells whose character or colour changed, the lines that came in
    // when it scrolled (the others are moved on the screen), or the whole
    // window when the text was replaced. Returns that region.
    QRegion textChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // What one cell showed when it was last scheduled.
    struct Shown {
        QChar ch;
        QRgb colour;
        bool operator==(const Shown& o) const { return ch == o.ch && colour == o.colour; }
    };
    QRect cellRect(size_t index) const;
    // Moves the lines still shown after a scroll up on the screen; the
    // region of the lines that came in, or empty when none stay in view.
    QRegion scrollLines();

    const TypeText& text_;
    mutable QFont font_;
    mutable bool fitted_ = false;
    std::vector<Shown> shown_;
    qint16 shownTop_ = -1;
};

}  // namespace quenor
