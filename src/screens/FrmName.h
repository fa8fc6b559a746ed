#pragma once

#include "core/ui/Screen.h"
#include "screens/NameRules.h"
#include "screens/UserStore.h"
#include "sound/ScreenMusic.h"
#include "sound/SoundSet.h"

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace quenor {

class PictureButton;

// The user screen: choose a registered name or register a new one, and the
// way to the settings, to the history and out of the program. It unloads
// itself when it hands over, so every visit reads the user list afresh.
class FrmName : public Screen {
    Q_OBJECT
public:
    FrmName();

    // The start shows this screen first, and its first paint comes before
    // its window appears: the background is decoded while the others load.
    static void prefetchBackground();

    // The state its controls were left in by the load.
    NameControlState controlState() const { return controlState_; }

protected:
    bool formLoad() override;
    void formUnload() override;
    void formActivate() override;
    void formDeactivate() override;
    void paintEvent(QPaintEvent* e) override;

private:
    void buildControls();
    bool mbSetRestoreUsr();
    bool mbSetNewUsr();
    bool mbSetPreUID();
    void mzCtlInit();
    void mzCtlLock();
    void mzCtlNewOnly();
    void applyControlState(NameControlState state);
    void playClick();
    qint16 selectedUserId() const;

    void cmdEnter_Click();
    void cmdNew_Click();
    void xShData_Click();
    void cmdCfg_Click();
    void cmdEnd_Click();
    void txtNew_Change();

    std::optional<UserStore> users_;  // open while the screen is loaded
    ScreenMusic music_{this, QStringLiteral("BGM11.mid")};
    SoundSet mcolSE;
    std::shared_ptr<clsMCI> mclsSE;
    NameControlState controlState_ = NameControlState::AllEnabled;

    QComboBox* cbxName = nullptr;
    PictureButton* cmdEnter = nullptr;
    QPushButton* xShData = nullptr;
    QLineEdit* txtNew = nullptr;
    PictureButton* cmdNew = nullptr;
    PictureButton* cmdCfg = nullptr;
    PictureButton* cmdEnd = nullptr;
};

}  // namespace quenor
