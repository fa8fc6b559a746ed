#include "submission/FrmSending.h"

#include "core/ui/Artwork.h"
#include "core/ui/ScreenRegistry.h"

#include <QPainter>

namespace quenor {

FrmSending::FrmSending()
    : Screen(QStringLiteral("frmSending"), QStringLiteral("Quenor Typing"), QSize(200, 55),
             Qt::Tool | Qt::FramelessWindowHint) {}

bool FrmSending::formLoad() {
    FormIni();
    return true;
}

void FrmSending::FormIni() {
    setFixedSize(200, 55);
    gzCenterForm(*this);
}

void FrmSending::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage picture = screenArtwork(QStringLiteral("sending"));
    if (!picture.isNull()) {
        p.drawImage(rect(), picture);
        return;
    }
    p.fillRect(rect(), palette::Paper);
    p.setPen(QPen(palette::Pond, 3));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    p.setPen(palette::Ink);
    p.setFont(japaneseFont(16, true));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("送信中です…"));
}

}  // namespace quenor
