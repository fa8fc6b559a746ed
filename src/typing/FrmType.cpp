#include "typing/FrmType.h"

#include "core/ui/ScreenRegistry.h"

namespace quenor {

FrmType::FrmType() : Screen(QStringLiteral("frmType"), QStringLiteral("タイピング"), QSize(800, 600)) {}

bool FrmType::FormIni() {
    gzCenterForm(*this);
    show();
    activateWindow();
    return true;
}

}  // namespace quenor
