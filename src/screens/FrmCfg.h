#pragma once

#include "core/ui/Screen.h"

class QCheckBox;

namespace quenor {

class PictureButton;

// The sound settings, shown modally over the user screen. ENTRY stores the
// three settings and applies them at once; Back leaves everything as it was.
class FrmCfg : public Screen {
    Q_OBJECT
public:
    FrmCfg();
    // The load succeeded.

protected:
    bool formLoad() override;
    void formActivate() override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool mbSetKanriMST();
    void mzChkSet();
    void cmdOK_Click();
    void cmdCancel_Click();

    bool mbActivated = false;
    QCheckBox* chkSEON = nullptr;
    QCheckBox* chkBGMON = nullptr;
    QCheckBox* chkQModeON = nullptr;
    PictureButton* cmdOK = nullptr;
    PictureButton* cmdCancel = nullptr;
};

}  // namespace quenor
