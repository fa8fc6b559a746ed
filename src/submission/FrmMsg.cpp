#include "submission/FrmMsg.h"

namespace quenor {

FrmMsg::FrmMsg() : Screen(QStringLiteral("frmMsg"), QStringLiteral("Quenor Typing"), QSize(400, 160), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {}

}  // namespace quenor
