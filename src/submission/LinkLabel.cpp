#include "submission/LinkLabel.h"

#include "core/Platform.h"
#include "core/ui/Artwork.h"

#include <QMouseEvent>
#include <QUrl>

namespace quenor {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    QFont f = japaneseFont(13);
    f.setUnderline(true);
    setFont(f);
    setStyleSheet(QStringLiteral("color: #1a4fd6;"));
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    if (!text().isEmpty()) platform().url->open(QUrl(text()));
}

}  // namespace quenor
