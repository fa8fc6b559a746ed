#include "typing/TypeTextView.h"

#include "core/ui/Artwork.h"

#include <QPainter>

namespace quenor {

namespace {
constexpr int kColumns = 54;      // the layout's line width
constexpr int kPreferredPx = 22;  // readable at arm's length
constexpr int kPadding = 12;      // left and right margins of the panel
}  // namespace

TypeTextView::TypeTextView(const TypeText& text, QWidget* parent)
    : QWidget(parent), text_(text), font_(monospaceFont(kPreferredPx)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TypeTextView::fitFont() {
    font_.setPixelSize(typeTextPixelSize(font_, width() - kPadding, kColumns, kPreferredPx));
}

void TypeTextView::resizeEvent(QResizeEvent*) {
    fitFont();
}

void TypeTextView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTypeText(p, rect(), text_, font_, palette::TextPanel);
}

}  // namespace quenor
