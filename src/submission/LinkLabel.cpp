/*
 * Shows the caption either as a link or as plain note text, and opens it on a left click. Each
 * change of caption or restriction restyles the label through opensCaption, so the look and the
 * click follow one rule.
 */
#include "submission/LinkLabel.h"

#include "core/Platform.h"
#include "core/ui/Artwork.h"
#include "submission/BestScore.h"

#include <QMouseEvent>
#include <QUrl>

namespace quenor {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    showAsLinkOrText();
}

void LinkLabel::openOnlyRankingSiteOf(const QString& serverName) {
    restricted_ = true;
    serverName_ = serverName;
    showAsLinkOrText();
}

// Non-empty captions open unless restricted, and then only when isRankingSiteLink accepts them for
// the stored server.
bool LinkLabel::opensCaption() const {
    if (text().isEmpty()) return false;
    return !restricted_ || isRankingSiteLink(text(), serverName_);
}

void LinkLabel::setText(const QString& text) {
    QLabel::setText(text);
    showAsLinkOrText();
}

void LinkLabel::showAsLinkOrText() {
    // An empty caption is styled as a link, though a click on it opens nothing.
    const bool link = text().isEmpty() || opensCaption();
    QFont f = japaneseFont(13);
    f.setUnderline(link);
    setFont(f);
    setStyleSheet(paletteStyle(link ? QStringLiteral("color: {Link};") : QStringLiteral("color: {Note};")));
    setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // Only a left release inside the label counts, so letting go after dragging off it does
    // nothing.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    if (opensCaption()) platform().url->open(QUrl(text()));
}

}  // namespace quenor
