#include "submission/FrmSend.h"

namespace quenor {

FrmSend::FrmSend() : Screen(QStringLiteral("frmSend"), QStringLiteral("Quenor Typing"), QSize(485, 356), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint) {}

}  // namespace quenor
