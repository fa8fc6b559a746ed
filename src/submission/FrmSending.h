#pragma once

#include "core/ui/Screen.h"

namespace quenor {

// The notice shown while the results are being sent.
class FrmSending : public Screen {
    Q_OBJECT
public:
    FrmSending();
    // Sizes and centres the notice.
    void FormIni();

protected:
    bool formLoad() override;
    bool endsProgramWhenClosedByUser() const override { return false; }
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace quenor
