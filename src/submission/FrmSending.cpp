#include "submission/FrmSending.h"

#include "core/ui/Artwork.h"
#include "core/ui/PictureButton.h"
#include "core/ui/ScreenRegistry.h"

#include <QPainter>

namespace quenor {

namespace {
// The notice's picture on top, the cancel button below it.
constexpr QSize kPictureSize(200, 55);
constexpr QSize kNoticeSize(200, 95);
}  // namespace

FrmSending::FrmSending()
    : Screen(QStringLiteral("frmSending"), QStringLiteral("Quenor Typing"), kNoticeSize,
             Qt::Tool | Qt::FramelessWindowHint),
      cmdCancel_(
          new PictureButton(QStringLiteral("btn_cancel_small"), QStringLiteral("キャンセル"), ButtonRole::Back, this)) {
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    // Only Space or a click cancels: an Enter still held from the send
    // screen must not stop the sending it started.
    cmdCancel_->setAutoDefault(false);
    cmdCancel_->setFont(japaneseFont(13, true));
    cmdCancel_->setGeometry(QRect(55, 60, 90, 28));
    setWindowModality(Qt::ApplicationModal);
}

bool FrmSending::formLoad() {
    placeNotice();
    return true;
}

void FrmSending::placeNotice() {
    setFixedSize(kNoticeSize);
    gzCenterForm(*this);
}

void FrmSending::paintEvent(QPaintEvent*) {
    ++paintCount_;
    QPainter p(this);
    p.fillRect(rect(), palette::Paper);
    p.setPen(QPen(palette::Pond, 3));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    const QRect pictureArea(QPoint(0, 0), kPictureSize);
    const QImage picture = screenArtwork(QStringLiteral("sending"));
    if (!picture.isNull()) {
        p.drawImage(pictureArea, picture);
        return;
    }
    p.setPen(palette::Ink);
    p.setFont(japaneseFont(16, true));
    p.drawText(pictureArea, Qt::AlignCenter, QStringLiteral("送信中です…"));
}

}  // namespace quenor
