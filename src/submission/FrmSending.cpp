#include "submission/FrmSending.h"

namespace quenor {

FrmSending::FrmSending() : Screen(QStringLiteral("frmSending"), QStringLiteral("Quenor Typing"), QSize(200, 55), Qt::Tool | Qt::FramelessWindowHint) {}

}  // namespace quenor
