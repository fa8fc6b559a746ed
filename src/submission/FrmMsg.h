#pragma once

#include "core/ui/Screen.h"

namespace quenor {

class FrmMsg : public Screen {
    Q_OBJECT
public:
    FrmMsg();
};

}  // namespace quenor
