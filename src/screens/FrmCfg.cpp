#include "screens/FrmCfg.h"

namespace quenor {

FrmCfg::FrmCfg() : Screen(QStringLiteral("frmCfg"), QStringLiteral("Config"), QSize(800, 600), Qt::Tool | Qt::FramelessWindowHint) {}

}  // namespace quenor
