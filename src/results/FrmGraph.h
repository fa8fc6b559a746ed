#pragma once

#include "core/ui/Screen.h"
#include "results/GraphRules.h"
#include "sound/ScreenMusic.h"
#include "sound/SoundSet.h"

#include <array>
#include <memory>

class QTimer;

namespace quenor {

class KeyHeatView;
class PictureBox;
class PictureButton;

// Progress graphs of all the user's runs: three modes by four measures,
// drawn once into hidden pictures; the buttons only choose which is shown.
class FrmGraph : public Screen {
    Q_OBJECT
public:
    FrmGraph();

    // Mode shown: 1 random, 2 words, 3 sentences.
    qint32 GraphMode() const { return graphMode_; }
    void setGraphMode(qint32 mode) { graphMode_ = mode; }
    // Measure shown: 1 WPM, 2 word accuracy, 3 CPS, 4 character accuracy.
    qint32 GraphItem() const { return graphItem_; }
    void setGraphItem(qint32 item) { graphItem_ = item; }
    // The load read the runs and made the players.

    // Draws the twelve graphs, selects measure 1, shows the screen.
    bool FormIni() override;

    // The visible graph and the buttons (tests and screenshots use them).
    PictureBox* picGraph() const { return picGraph_; }
    PictureButton* xShGraphMode(int k) const { return modeButtons_[size_t(k - 1)]; }
    PictureButton* xShGraphItem(int k) const { return itemButtons_[size_t(k - 1)]; }
    PictureButton* cmdEnd() const { return cmdEnd_; }
    // The fourth view: the keyboard heat map, and the button that switches to
    // it and back.
    PictureButton* cmdKeys() const { return cmdKeys_; }
    KeyHeatView* keyHeat() const { return keyHeat_; }
    bool keyViewShown() const;
    const GraphPictures* pictures() const { return pictures_.get(); }
    const GraphRuns& runs() const { return runs_; }

protected:
    bool formLoad() override;
    void formUnload() override;
    void formActivate() override;
    void formDeactivate() override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool mbLoadForm();
    bool mbGetGraphData();
    void mzGraphShow();
    void xShGraphMode_Click(int k);
    void xShGraphItem_Click(int k);
    void cmdEnd_Click();
    void cmdKeys_Click();
    void showKeyView(bool on);

    qint32 graphMode_ = 1;
    qint32 graphItem_ = 1;
    GraphRuns runs_;
    std::unique_ptr<GraphPictures> pictures_;

    PictureBox* picGraph_ = nullptr;
    std::array<PictureButton*, 3> modeButtons_{};
    std::array<PictureButton*, 4> itemButtons_{};
    PictureButton* cmdEnd_ = nullptr;
    PictureButton* cmdKeys_ = nullptr;
    KeyHeatView* keyHeat_ = nullptr;
    ScreenMusic music_{this, QStringLiteral("BGM51.mid")};
    SoundSet mcolSE;
    std::shared_ptr<clsMCI> mclsSE;
};

}  // namespace quenor
