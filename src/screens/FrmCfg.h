#pragma once

#include "core/ui/Screen.h"

namespace quenor {

class FrmCfg : public Screen {
    Q_OBJECT
public:
    FrmCfg();
};

}  // namespace quenor
