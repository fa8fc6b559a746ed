#include "typing/TypeTextView.h"

#include "core/ui/Artwork.h"

#include <QPaintEvent>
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
    shownTop_ = -1;
    update();
}

void TypeTextView::resizeEvent(QResizeEvent*) {
    fitFont();
}

QRect TypeTextView::cellRect(size_t index) const {
    int line = 0, column = 0;
    if (!typeTextCellOf(text_, index, line, column)) return {};
    // A glyph may reach a pixel or two past its cell; the neighbours' edges
    // are repainted with it.
    return typeTextGrid(rect(), font_).cell(line, column).adjusted(-2, 0, 2, 0);
}

QRegion TypeTextView::textChanged() {
    const auto& cells = text_.cells();
    const bool whole = shownTop_ != text_.miDispTop() || shown_.size() != cells.size();
    QRegion changed;
    if (whole) {
        shown_.resize(cells.size());
        changed = rect();
    }
    // A key recolours one or two cells; comparing the whole buffer keeps the
    // window right whatever changed it.
    for (size_t i = 0; i < cells.size(); ++i) {
        const Shown now{cells[i].shown(), cells[i].colour.rgb()};
        if (shown_[i] == now) continue;
        shown_[i] = now;
        if (!whole) changed += cellRect(i);
    }
    shownTop_ = text_.miDispTop();
    if (!changed.isEmpty()) update(changed);
    return changed;
}

void TypeTextView::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    paintTypeText(p, rect(), text_, font_, palette::TextPanel, e->rect());
}

}  // namespace quenor
