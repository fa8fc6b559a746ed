/*
 * Shows a KeyGuide's composite in place: guideChanged passes the region the guide changed to
 * update(), and paintEvent hands the repainted region and the composite to drawImageInRegion.
 */
#include "typing/KeyGuideView.h"

#include "core/ui/PictureBox.h"
#include "typing/KeyGuide.h"

#include <QPaintEvent>
#include <QPainter>

namespace quenor {

KeyGuideView::KeyGuideView(KeyGuide& guide, QWidget* parent) : QWidget(parent), guide_(guide) {}

QRegion KeyGuideView::guideChanged() {
    const QRegion changed = guide_.takeChanged();
    if (!changed.isEmpty()) update(changed);
    return changed;
}

void KeyGuideView::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    drawImageInRegion(p, e->region(), QPoint(0, 0), guide_.composite());
}

}  // namespace quenor
