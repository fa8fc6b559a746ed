#include "results/FrmGraph.h"

namespace quenor {

FrmGraph::FrmGraph() : Screen(QStringLiteral("frmGraph"), QStringLiteral("Graph"), QSize(800, 600)) {}

}  // namespace quenor
