#pragma once

#include "core/ui/Screen.h"

namespace quenor {

class FrmPic : public Screen {
    Q_OBJECT
public:
    FrmPic();
};

}  // namespace quenor
