#pragma once

#include "core/ui/LazyImage.h"
#include "core/ui/Screen.h"
#include "sound/ScreenMusic.h"
#include "sound/SoundSet.h"

#include <QImage>

#include <array>
#include <memory>

class QLabel;
class QTimer;

namespace quenor {

class PictureBox;
class PictureButton;
class UpDownControl;

// Genre and level menu; loaded once at start-up and then shown and hidden.
class FrmMenu : public Screen {
    Q_OBJECT
public:
    FrmMenu();
    // Re-initialises the menu and shows it.
    bool FormIni() override;

protected:
    bool formLoad() override;
    void formUnload() override;
    void formActivate() override;
    void formDeactivate() override;
    bool previewKey(QKeyEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void buildControls();
    void loadFramePictures();
    void registerSounds();
    // The level keys of the form's key preview; true when the key was one.
    bool formKeyDown(int key);
    void mzGameStart();
    void cmdMondai_Click(int index);
    void cmdWeakKeys_Click();
    void cmdEnd_Click();
    void udcLevel_Change(int value);
    void tmrOpAni_Timer();

    std::array<LazyImage, 2> mpicOpAni;
    std::array<LazyImage, 22> mpicGoAni;
    ScreenMusic music_{this, QStringLiteral("BGM21.mid"), {.startOnActivation = false}};
    SoundSet mcolSE;
    std::shared_ptr<clsMCI> mclsSEClick, mclsSELevel, mclsSEGo, mclsSETori;

    PictureBox* picBase = nullptr;
    UpDownControl* udcLevel = nullptr;
    QLabel* lblLevel = nullptr;
    std::array<PictureButton*, 4> cmdMondai{};
    PictureButton* cmdWeakKeys = nullptr;  // the lesson genre over the player's weak keys
    PictureButton* cmdEnd = nullptr;
    QTimer* tmrOpAni = nullptr;
};

}  // namespace quenor
