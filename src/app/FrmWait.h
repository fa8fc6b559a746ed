#pragma once

#include "core/ui/Screen.h"
#include "sound/SoundSet.h"

namespace quenor {

// The waiting picture shown while start-up loads the other screens.
class FrmWait : public Screen {
    Q_OBJECT
public:
    FrmWait();

protected:
    bool formLoad() override;
    void formUnload() override;
    bool endsProgramWhenClosedByUser() const override { return false; }
    void paintEvent(QPaintEvent* e) override;

private:
    SoundSet mcolSE;
    std::shared_ptr<clsMCI> mclsSE;
};

}  // namespace quenor
