/*
 * Builds the pieces the screens share: the three-label instruction line, and the background with
 * its drawn fallback.
 */
#include "screens/ScreenWidgets.h"

#include "core/ui/Artwork.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace quenor {

// Zero margins and spacing make the three labels read as one sentence; the stretch keeps them at
// the left of a wider row.
QWidget* makeThreePartLabel(const QString& left, const QString& bold, const QString& right, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString texts[] = {left, bold, right};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(texts[i], row);
        label->setFont(japaneseFont(18, i == 1));
        label->setStyleSheet(inkTextStyle());
        layout->addWidget(label);
    }
    layout->addStretch();
    return row;
}

void paintScreenArtwork(QPainter& p, const QRect& area, const QString& name, const QString& caption) {
    const QImage art = screenArtwork(name);
    // A null image means no artwork was loaded, so the common background and panel are drawn
    // instead.
    if (!art.isNull()) {
        p.drawImage(area, art);  // title band and paper panel included
        return;
    }
    paintScreenBackground(p, area, caption);
    paintPaperPanel(p, PaperPanel);
}

}  // namespace quenor
