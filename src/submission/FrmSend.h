#pragma once

#include "core/ui/Screen.h"

namespace quenor {

class FrmSend : public Screen {
    Q_OBJECT
public:
    FrmSend();
};

}  // namespace quenor
