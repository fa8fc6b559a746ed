#pragma once

#include "typing/TypeText.h"

#include <QFont>
#include <QWidget>

namespace quenor {

// picRtc(1): the visible window of the problem text, drawn straight from the
// styled buffer on the dark text panel.
class TypeTextView : public QWidget {
    Q_OBJECT
public:
    TypeTextView(const TypeText& text, QWidget* parent = nullptr);
    const QFont& textFont() const { return font_; }
    // Chooses the largest size up to 22 px at which a full line fits the width.
    void fitFont();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    const TypeText& text_;
    QFont font_;
};

}  // namespace quenor
