#pragma once

#include "core/ui/Screen.h"

namespace quenor {

// Genre and level menu; loaded once at start-up and then shown and hidden.
class FrmMenu : public Screen {
    Q_OBJECT
public:
    FrmMenu();
    // Re-initialises the menu and shows it.
    void FormIni();
};

}  // namespace quenor
