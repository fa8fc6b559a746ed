#include "typing/KeyGuideView.h"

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
    const QImage& picture = guide_.composite();
    const QRect r = e->rect();
    if (picture.isNull()) return;
    p.drawImage(r.topLeft(), picture, r);
}

}  // namespace quenor
