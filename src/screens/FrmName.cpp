#include "screens/FrmName.h"

namespace quenor {

FrmName::FrmName() : Screen(QStringLiteral("frmName"), QStringLiteral("ユーザー選択"), QSize(800, 600)) {}

}  // namespace quenor
