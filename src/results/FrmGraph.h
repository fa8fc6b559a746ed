#pragma once

#include "core/ui/Screen.h"

namespace quenor {

class FrmGraph : public Screen {
    Q_OBJECT
public:
    FrmGraph();
};

}  // namespace quenor
