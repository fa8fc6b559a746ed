#pragma once

#include "core/ui/Screen.h"

namespace quenor {

// The waiting picture shown while start-up loads the other screens.
class FrmWait : public Screen {
    Q_OBJECT
public:
    FrmWait();

protected:
    bool formLoad() override;
    bool endsProgramWhenClosedByUser() const override { return false; }
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace quenor
