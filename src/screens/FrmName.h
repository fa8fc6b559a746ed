#pragma once

#include "core/ui/Screen.h"

namespace quenor {

class FrmName : public Screen {
    Q_OBJECT
public:
    FrmName();
};

}  // namespace quenor
