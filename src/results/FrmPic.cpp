#include "results/FrmPic.h"

namespace quenor {

FrmPic::FrmPic() : Screen(QStringLiteral("frmPic"), QStringLiteral("lblWrdOK"), QSize(800, 600)) {}

}  // namespace quenor
