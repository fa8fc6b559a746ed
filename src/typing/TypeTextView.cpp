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

const QFont& TypeTextView::textFont() const {
    if (!fitted_) {
        font_.setPixelSize(typeTextPixelSize(font_, width() - kPadding, kColumns, kPreferredPx));
        fitted_ = true;
    }
    return font_;
}

void TypeTextView::fitFont() {
    fitted_ = false;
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
    return typeTextGrid(rect(), textFont()).cell(line, column).adjusted(-2, 0, 2, 0);
}

QRegion TypeTextView::textChanged() {
    const auto& cells = text_.cells();
    const bool replaced = shownTop_ < 0 || shown_.size() != cells.size();
    const bool scrolled = !replaced && shownTop_ != text_.miDispTop();
    QRegion changed;
    if (scrolled) changed = scrollLines();
    const bool whole = replaced || (scrolled && changed.isEmpty());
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

QRegion TypeTextView::scrollLines() {
    const TypeTextGrid grid = typeTextGrid(rect(), textFont());
    const int shownLines = typeTextLineCount(rect(), grid);
    const int lines = typeTextLinesBetween(text_, size_t(shownTop_), size_t(text_.miDispTop()));
    if (lines <= 0 || lines >= shownLines) return {};
    // The lines still shown move up as they are on the screen; only the lines
    // that come in at the bottom are painted (with the cells a key changed).
    const QRect shownRows(0, grid.origin.y(), width(), shownLines * grid.lineHeight);
    const int dy = lines * grid.lineHeight;
    scroll(0, -dy, shownRows);
    return QRect(0, shownRows.bottom() + 1 - dy, width(), dy) & rect();
}

void TypeTextView::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // Each part of the region on its own: a scroll's new lines and the cells
    // a key recoloured lie apart, and the rectangle around them all is most
    // of the window.
    for (const QRect& part : e->region()) {
        p.setClipRect(part);
        paintTypeText(p, rect(), text_, textFont(), palette::TextPanel, part);
    }
}

}  // namespace quenor
