/*
 * Shows the user's progress graphs and a keyboard heat map in one screen area. Loading reads the
 * stored runs and sets up the click sound. FormIni then draws every mode-and-measure picture once
 * into GraphPictures, and mzGraphShow copies the selected one onto the visible PictureBox and
 * syncs the checkable mode and item buttons. The heat view shares the graph's rectangle, and
 * showKeyView swaps which of the two is visible and changes the keys button's face to match. Any
 * graph button returns from the map to the graphs.
 */
#include "results/FrmGraph.h"

#include "core/AppError.h"
#include "core/GlobalState.h"
#include "core/KeyRecords.h"
#include "core/MessageBox.h"
#include "core/Platform.h"
#include "core/ui/Artwork.h"
#include "core/ui/Navigator.h"
#include "core/ui/PictureBox.h"
#include "core/ui/PictureButton.h"
#include "core/ui/ScreenRegistry.h"
#include "results/KeyHeatView.h"
#include "results/ResultWidgets.h"
#include "results/RunStore.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace quenor {

namespace {

const QString Click = QStringLiteral("SE5Click.wav");
// The graph box and the heat map both sit in this rectangle, and the fallback painter frames it.
const QRect GraphPlace{52, 104, GraphWidth, GraphHeight};
const QRect SidePanel{556, 88, 204, 420};

}  // namespace

FrmGraph::FrmGraph() : Screen(QStringLiteral("frmGraph"), QStringLiteral("Graph"), QSize(800, 600)) {
    setFocusPolicy(Qt::StrongFocus);
    picGraph_ = new PictureBox(this);
    picGraph_->setObjectName(QStringLiteral("picGraph0"));
    picGraph_->setGeometry(GraphPlace);

    auto* modeHead = new ArtPicture(QStringLiteral("Choose mode"), QStringLiteral("head_choose"), palette::Sky, this);
    modeHead->setGeometry(588, 98, 140, 34);
    const char* modes[] = {"RANDOM", "WORD", "TEXT"};
    const char* modeArt[] = {"btn_random", "btn_word", "btn_text"};
    // k runs 1 to 3, so object names, the click argument and graphMode_ share the same 1-based
    // numbers; the array index is k - 1.
    for (int k = 1; k <= 3; ++k) {
        auto* b = new PictureButton(QString::fromLatin1(modeArt[k - 1]), QString::fromLatin1(modes[k - 1]),
                                    ButtonRole::Go, this);
        b->setCheckable(true);
        b->setObjectName(QStringLiteral("xShGraphMode%1").arg(k));
        b->setGeometry(588, 136 + (k - 1) * 48, 140, 44);
        // k is captured by value, so each button reports its own number.
        connect(b, &QPushButton::clicked, this, [this, k] { xShGraphMode_Click(k); });
        modeButtons_[size_t(k - 1)] = b;
    }
    auto* itemHead = new ArtPicture(QStringLiteral("Choose item"), QStringLiteral("head_choose"), palette::Sky, this);
    itemHead->setGeometry(588, 284, 140, 34);
    const char* items[] = {"単語／分", "単語正解率", "文字／秒", "文字正解率"};
    for (int k = 1; k <= 4; ++k) {
        // Item buttons stack 44 pixels apart from y 324 (324, 368, 412, 456), each with its
        // caption label beside it.
        const int y = 324 + (k - 1) * 44;
        auto* b = new PictureButton(QStringLiteral("btn_item%1").arg(k), QString::number(k), ButtonRole::Go, this);
        b->setCheckable(true);
        b->setObjectName(QStringLiteral("xShGraphItem%1").arg(k));
        b->setGeometry(570, y, 38, 38);
        connect(b, &QPushButton::clicked, this, [this, k] { xShGraphItem_Click(k); });
        itemButtons_[size_t(k - 1)] = b;
        auto* caption = new QLabel(QString::fromUtf8(items[k - 1]), this);
        caption->setFont(japaneseFont(17, true));
        caption->setStyleSheet(inkTextStyle());
        caption->setGeometry(616, y, 140, 38);
    }

    cmdEnd_ = new PictureButton(QStringLiteral("btn_back"), QStringLiteral("Back▶"), ButtonRole::Back, this);
    cmdEnd_->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd_->setGeometry(620, 540, 140, 44);
    connect(cmdEnd_, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
    setCancelButton(cmdEnd_, KeyModifiers::Any);

    cmdKeys_ = new PictureButton(QStringLiteral("btn_keys"), QStringLiteral("キー別"), ButtonRole::Option, this);
    cmdKeys_->setObjectName(QStringLiteral("cmdKeys"));
    cmdKeys_->setGeometry(52, 540, 160, 44);
    connect(cmdKeys_, &QPushButton::clicked, this, [this] { cmdKeys_Click(); });
    keyHeat_ = new KeyHeatView(
        QImage(programPath(QStringLiteral("pic/Typ/KBD30.bmp"))),
        [](int lastRuns) { return readKeyTotals(giUserID, lastRuns); }, this);
    keyHeat_->setObjectName(QStringLiteral("keyHeat"));
    keyHeat_->setGeometry(GraphPlace);
    // Starts hidden; the graphs are the first view.
    keyHeat_->hide();
}

bool FrmGraph::formLoad() {
    return mbLoadForm();
}

bool FrmGraph::mbLoadForm() {
    try {
        gzCenterForm(*this);
        // Read here because FormIni builds its pictures from runs_.
        mbGetGraphData();
        music_.load();
        mclsSE = std::make_shared<clsMCI>();
        gzAddSound(mcolSE, mclsSE, Click);
        return true;
    } catch (const AppError& e) {
        // Any AppError along the way is shown in a box and the load reports false.
        giMsgBox(errorTextB(QStringLiteral("frmGraph"), QStringLiteral("mbLoadForm"), e.number(), e.description()));
        return false;
    }
}

bool FrmGraph::mbGetGraphData() {
    runs_ = storedGraphRuns(giUserID);
    return true;
}

bool FrmGraph::FormIni() {
    pictures_ = std::make_unique<GraphPictures>(screenArtwork(QStringLiteral("graph_panel")), runs_);
    picGraph_->setPicture(pictures_->axes());
    // Only the measure is reset; graphMode_ keeps any value set before FormIni, 1 by default.
    graphItem_ = 1;
    showKeyView(false);
    mzGraphShow();
    show();
    repaint();
    return true;
}

void FrmGraph::mzGraphShow() {
    // The setters accept any number, so the copy happens only when pictures exist and both
    // selections are in range. Otherwise the loops below just leave every button unchecked.
    if (pictures_ && graphMode_ >= 1 && graphMode_ <= 3 && graphItem_ >= 1 && graphItem_ <= 4) {
        // One copy of the whole hidden picture onto the visible one.
        QImage visible = picGraph_->picture();
        {
            QPainter p(&visible);
            // Source mode replaces every pixel, alpha included, so nothing of the previous graph
            // shows through.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, pictures_->picture(graphMode_, graphItem_));
        }
        picGraph_->setPicture(visible);
        picGraph_->repaint();
    }
    for (int k = 1; k <= 3; ++k) xShGraphMode(k)->setChecked(graphMode_ == k);
    for (int k = 1; k <= 4; ++k) xShGraphItem(k)->setChecked(graphItem_ == k);
}

bool FrmGraph::keyViewShown() const {
    // isHidden tests the view's own hidden state, so the answer holds even when the screen itself
    // is not on show.
    return !keyHeat_->isHidden();
}

void FrmGraph::showKeyView(bool on) {
    keyHeat_->setVisible(on);
    picGraph_->setVisible(!on);
    if (on) {
        cmdKeys_->setFace(QStringLiteral("btn_keys_graph"), QStringLiteral("グラフ"));
        // Focus follows the visible view, so keys reach the heat map while it is shown and reach
        // the screen otherwise.
        keyHeat_->setFocus();
    } else {
        cmdKeys_->setFace(QStringLiteral("btn_keys"), QStringLiteral("キー別"));
        setFocus();
    }
}

void FrmGraph::cmdKeys_Click() {
    gzPlaySound(mcolSE, Click, 0, SoundEffect);
    if (keyViewShown()) {
        showKeyView(false);
        return;
    }
    // The newest runs are read each time the map is opened.
    if (keyHeat_->refresh()) showKeyView(true);
}

void FrmGraph::xShGraphMode_Click(int k) {
    if (keyViewShown()) showKeyView(false);  // a graph button goes back to the graphs
    // A click on the checkable button already chosen has just unchecked it. Setting it back leaves
    // it checked, with no sound and no redraw.
    if (k == graphMode_) {
        xShGraphMode(k)->setChecked(false);
        xShGraphMode(k)->setChecked(true);
        return;
    }
    gzPlaySound(mcolSE, Click, 0, SoundEffect);
    graphMode_ = k;
    mzGraphShow();
}

void FrmGraph::xShGraphItem_Click(int k) {
    if (keyViewShown()) showKeyView(false);
    if (k == graphItem_) {
        xShGraphItem(k)->setChecked(false);
        xShGraphItem(k)->setChecked(true);
        return;
    }
    // The sound plays only for a real change of measure.
    gzPlaySound(mcolSE, Click, 0, SoundEffect);
    graphItem_ = k;
    mzGraphShow();
}

void FrmGraph::cmdEnd_Click() {
    gzPlaySound(mcolSE, Click, 300, SoundEffect);
    // The navigator is told first; the screen is unloaded last and not touched afterwards.
    navigator().returnFromGraph();
    ScreenRegistry::instance().unload(this);
}

void FrmGraph::formUnload() {
    music_.unload();
    gzClearSounds(mcolSE);
    // The player is released after its sounds are cleared from the set.
    mclsSE.reset();
}

void FrmGraph::formActivate() {
    music_.activated();
    setFocus();
}

void FrmGraph::formDeactivate() {
    music_.deactivated();
    // Sounds stop whenever the screen loses activation, not only on unload.
    gzStopSounds(mcolSE);
}

void FrmGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage background = screenArtwork(QStringLiteral("bg_graph"));
    // Full-screen artwork wins; the drawn fallback below runs only when it is missing.
    if (!background.isNull()) {
        p.drawImage(rect(), background);
        return;
    }
    paintScreenBackground(p, rect(), windowTitle());
    paintPaperPanel(p, SidePanel);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::Ink, 2));
    // A 2-pixel frame drawn 3 pixels outside the graph rectangle on each side.
    p.drawRoundedRect(QRectF(GraphPlace).adjusted(-3, -3, 3, 3), 4, 4);
}

}  // namespace quenor
