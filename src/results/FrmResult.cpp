#include "results/FrmResult.h"

namespace quenor {

FrmResult::FrmResult() : Screen(QStringLiteral("frmResult"), QStringLiteral("タイピング結果"), QSize(800, 600)) {}

}  // namespace quenor
