/*
 * Shows a small frameless splash while start-up loads the other screens. formLoad centres it,
 * shows it at once and starts wait.wav. formUnload clears that sound set and drops its player.
 * paintEvent stretches the "wait" artwork over the window, or, when that image is missing, draws a
 * bordered paper box with a centred Japanese waiting text.
 */
#include "app/FrmWait.h"

#include "core/ui/Artwork.h"
#include "core/ui/ScreenRegistry.h"

#include <QPainter>

namespace quenor {

FrmWait::FrmWait()
    : Screen(QStringLiteral("frmWait"), QStringLiteral("Form1"), QSize(199, 55),
             Qt::SplashScreen | Qt::FramelessWindowHint) {}

bool FrmWait::formLoad() {
    gzCenterForm(*this);
    show();
    // repaint draws at once rather than waiting for the event loop, so the picture appears before
    // start-up goes on.
    repaint();
    mclsSE = std::make_shared<clsMCI>();
    gzAddSound(mcolSE, mclsSE, QStringLiteral("wait.wav"));
    gzPlaySound(mcolSE, QStringLiteral("wait.wav"), 0, SoundEffect);
    return true;
}

void FrmWait::formUnload() {
    gzClearSounds(mcolSE);
    mclsSE.reset();
}

void FrmWait::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage picture = screenArtwork(QStringLiteral("wait"));
    if (!picture.isNull()) {
        p.drawImage(rect(), picture);
        return;
    }
    p.fillRect(rect(), palette::Paper);
    p.setPen(QPen(palette::Ink, 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
    p.setFont(japaneseFont(14, true));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("しばらくお待ちください…"));
}

}  // namespace quenor
