#pragma once

#include "core/ui/Screen.h"

namespace quenor {

class FrmResult : public Screen {
    Q_OBJECT
public:
    FrmResult();
};

}  // namespace quenor
