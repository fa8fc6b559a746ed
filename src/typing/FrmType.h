#pragma once

#include "core/ui/LazyImage.h"
#include "core/ui/Screen.h"
#include "typing/TypeRun.h"

#include <QHash>
#include <QImage>
#include <QRegion>
#include <QString>

#include <array>
#include <memory>

class QTimer;
class QKeyEvent;

namespace quenor {

class JapaneseBandView;
class PictureBox;
class PictureButton;
class KeyGuideView;
class TypeTextView;

// The typing screen; loaded once at start-up and then shown and hidden. The
// run itself (judging, timing, storing) is TypeRun; this screen owns the
// controls, the pictures and the timer, and hands over to the next screen.
class FrmType : public Screen, private TypeRunView {
    Q_OBJECT
public:
    FrmType();
    ~FrmType() override;
    // Prepares a run of the current genre and level and shows the screen.
    bool FormIni() override;

    // The run in progress (tests drive its tick without waiting).
    TypeRun& run() { return *run_; }
    // Replaces where problems come from (tests).
    void setProblemSource(ProblemSource source);
    QTimer* tmrInterval() const { return tmrInterval_; }
    PictureButton* cmdGo() const { return cmdGo_; }
    PictureButton* cmdEnd() const { return cmdEnd_; }
    PictureButton* cmdHelp() const { return cmdHelp_; }
    PictureBox* picKael() const { return picKael_; }
    KeyGuideView* picKeyBoad0() const { return picKeyBoad0_; }
    TypeTextView* picRtc1() const { return picRtc1_; }
    JapaneseBandView* japaneseBand() const { return band_; }

protected:
    bool formLoad() override;
    void formUnload() override;
    void formActivate() override;
    void formDeactivate() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // TypeRunView
    void textChanged() override;
    void keyboardChanged() override;
    void fuseChanged() override;
    void kaelChanged(const QString& picture) override;
    void levelCharacterChanged(int frame) override;
    void setTimerEnabled(bool on) override;
    void timeOutBegin() override;
    void timeOutFrame(int n) override;
    void repaintNow() override;
    void keyShown() override;
    void runFinished(bool lesson) override;

    void buildControls();
    void Form_KeyPress(QKeyEvent* e);
    void cmdGo_Click();
    void cmdEnd_Click();
    void cmdHelp_Click();
    void mzCtlVisible(bool visible);
    void mzLoadPictures();
    QImage picture(const QString& name) const;

    std::unique_ptr<TypeRun> run_;
    QHash<QString, LazyImage> pictures_;  // by name without ".bmp"; decoded when first shown
    std::array<QImage, 5> levelFrames_;
    QImage background_;
    bool active_ = false;
    QRegion keyChanged_;  // what the key being handled changed, in screen coordinates

    QTimer* tmrInterval_ = nullptr;
    PictureButton* cmdGo_ = nullptr;
    PictureButton* cmdEnd_ = nullptr;
    PictureButton* cmdHelp_ = nullptr;
    PictureBox* picKael_ = nullptr;
    KeyGuideView* picKeyBoad0_ = nullptr;
    PictureBox* picLvC_ = nullptr;
    PictureBox* imgLevel_ = nullptr;
    PictureBox* picBomb_ = nullptr;
    std::array<PictureBox*, 10> imgBom_{};
    TypeTextView* picRtc1_ = nullptr;
    JapaneseBandView* band_ = nullptr;
};

}  // namespace quenor
