#pragma once

#include "core/ui/Screen.h"

namespace quenor {

class FrmHelp : public Screen {
    Q_OBJECT
public:
    FrmHelp();
};

}  // namespace quenor
