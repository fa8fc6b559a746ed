#pragma once

#include "core/ui/Screen.h"

class QCheckBox;

namespace quenor {

class PictureButton;

// The settings, shown modally over the user screen: the three sound settings
// and free romaji. ENTRY stores them and applies them at once; Back leaves
// everything as it was. Without a sound device the sound settings are locked
// and ENTRY stores free romaji alone.
class FrmCfg : public Screen {
    Q_OBJECT
public:
    FrmCfg();
    // The load succeeded.

protected:
    bool formLoad() override;
    void formActivate() override;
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
    QCheckBox* chkRomajiFree = nullptr;
    PictureButton* cmdOK = nullptr;
    PictureButton* cmdCancel = nullptr;
};

}  // namespace quenor
