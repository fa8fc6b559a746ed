/*
 * Shows the help picture with one Back button that unloads the screen; the picture is read on each
 * load and stretched over the window, with a painted background and caption when it is missing.
 */
#include "screens/FrmHelp.h"

#include "core/ui/Artwork.h"
#include "core/ui/PictureButton.h"
#include "core/ui/ScreenRegistry.h"

#include <QPainter>
#include <QPushButton>

namespace quenor {

FrmHelp::FrmHelp()
    : Screen(QStringLiteral("frmHelp"), QStringLiteral("HELP"), QSize(500, 375), Qt::Tool | Qt::FramelessWindowHint),
      cmdBack_(new PictureButton(QStringLiteral("btn_back_small"), QStringLiteral("Back▶"), ButtonRole::Back, this)) {
    cmdBack_->setObjectName(QStringLiteral("cmdBack"));
    cmdBack_->setFont(japaneseFont(16, true));
    cmdBack_->setGeometry(370, 325, 118, 40);
    cmdBack_->setDefault(true);
    connect(cmdBack_, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    // Back is the cancel button: Esc presses it wherever the focus is.
    setCancelButton(cmdBack_, KeyModifiers::None);
    // Keys reach the form before the focused control.
    setKeyPreview();
}

bool FrmHelp::formLoad() {
    picture_ = screenArtwork(QStringLiteral("help"));
    gzCenterForm(*this);
    return true;
}

void FrmHelp::cmdBack_Click() {
    ScreenRegistry::instance().unload(this);
}

void FrmHelp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) {
        p.drawImage(rect(), picture_);
        return;
    }
    paintScreenBackground(p, rect(), QStringLiteral("ホームポジション"));
}

}  // namespace quenor
