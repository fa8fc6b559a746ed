#pragma once

#include "core/ui/Screen.h"

namespace quenor {

// The typing screen; loaded once at start-up and then shown and hidden.
class FrmType : public Screen {
    Q_OBJECT
public:
    FrmType();
    // Prepares a run of the current genre and level and shows the screen.
    bool FormIni();
};

}  // namespace quenor
