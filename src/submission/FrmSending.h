#pragma once

#include "core/ui/Screen.h"

namespace quenor {

class FrmSending : public Screen {
    Q_OBJECT
public:
    FrmSending();
};

}  // namespace quenor
