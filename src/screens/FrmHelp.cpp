#include "screens/FrmHelp.h"

namespace quenor {

FrmHelp::FrmHelp() : Screen(QStringLiteral("frmHelp"), QStringLiteral("HELP"), QSize(500, 375), Qt::Tool | Qt::FramelessWindowHint) {}

}  // namespace quenor
