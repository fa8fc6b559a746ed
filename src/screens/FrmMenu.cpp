#include "screens/FrmMenu.h"

#include "core/ui/ScreenRegistry.h"

namespace quenor {

FrmMenu::FrmMenu() : Screen(QStringLiteral("frmMenu"), QStringLiteral("ジャンル選択"), QSize(800, 600)) {}

void FrmMenu::FormIni() {
    gzCenterForm(*this);
    show();
    activateWindow();
}

}  // namespace quenor
