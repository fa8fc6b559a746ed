/*
 * Shows one typing run at a time for the current user (giUserID) and lets the user step through
 * the stored history, then print, graph, send or export it. formLoad opens a RunStore into runs_
 * and asks mbGetResult for the newest run. Every later read, including the arrow steps, also goes
 * through mbGetResult, which hands a found run to showRun, so the value labels, the state picture,
 * the missed keys and shownRun_ change together. When no run can be shown, enterNoRunState clears
 * the labels and disables the controls that need a run. runs_, the sounds and the music are
 * acquired in formLoad and released in formUnload.
 */
#include "results/FrmResult.h"

#include "core/GlobalState.h"
#include "core/Lookup.h"
#include "core/MessageBox.h"
#include "core/ui/Artwork.h"
#include "core/ui/Navigator.h"
#include "core/ui/PictureButton.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/UpDownControl.h"
#include "results/CsvExport.h"
#include "results/ResultWidgets.h"

#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace quenor {

namespace {

// Name of the click effect. formLoad registers it in mcolSE under this name, and the step, Back,
// Graph and CSV handlers play it by the same name.
const QString Click = QStringLiteral("SE4Click.wav");
// Paper panel that is painted only when the bg_result artwork is missing.
const QRect Panel{40, 88, 720, 420};
// Shared by paintEvent, which draws the badge here, and by lblLevel, which fills its lower part
// from 30 px down, below the LEVEL caption. Changing this one rectangle moves both together.
const QRect LevelBadge{448, 192, 100, 84};

// Pairs a value label with its Japanese heading text. buildControls lays out each column from
// these tables in table order.
struct Field {
    ResultLabel label;
    const char* heading;
};
// Left column: counts and rates; right column: keys, mode, surplus, time.
const Field LeftColumn[] = {
    {ResultLabel::lblSumChar, "総文字数"},          {ResultLabel::lblSumWord, "総単語数"},
    {ResultLabel::lblMissChar, "文字ミス"},         {ResultLabel::lblMissWord, "単語ミス"},
    {ResultLabel::lblCorrectChar, "文字正解率(%)"}, {ResultLabel::lblCorrectWord, "単語正解率(%)"},
    {ResultLabel::lblCharPerSec, "文字／秒"},       {ResultLabel::lblWordPerMin, "単語／分"},
};
// Has five entries, matching the loop bound of 5 in buildControls, just as LeftColumn matches its
// bound of 8. The tables and the loops must change together.
const Field RightColumn[] = {
    {ResultLabel::lblFastKey, "速いキー"}, {ResultLabel::lblSlowKey, "遅いキー"}, {ResultLabel::lblMode, "モード"},
    {ResultLabel::lblYobun, "余分キー"},   {ResultLabel::lblSumTime, "総時間"},
};

// Creates a fixed heading label parented to the screen, which owns and frees it. The label is
// returned so a caller can adjust it, as the missed-keys heading does with a smaller font.
QLabel* heading(const QString& text, const QRect& place, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setFont(japaneseFont(16, true));
    l->setStyleSheet(inkTextStyle());
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

}  // namespace

// Builds every widget up front at a fixed 800×600 size. No run is read until formLoad.
FrmResult::FrmResult() : Screen(QStringLiteral("frmResult"), QStringLiteral("タイピング結果"), QSize(800, 600)) {
    buildControls();
}

void FrmResult::buildControls() {
    setFocusPolicy(Qt::StrongFocus);  // key preview: the screen sees every key
    // Hidden label that only stores the Back target, which setFlgForm writes and cmdEnd_Click
    // reads.
    lblFlgForm_ = new QLabel(this);
    lblFlgForm_->setObjectName(QStringLiteral("lblFlgForm"));
    lblFlgForm_->hide();

    new ArtPicture(QStringLiteral("Name"), QStringLiteral("head_name"), palette::Sky, this);
    // The picture just constructed is taken as the last ArtPicture child, so that it can be given
    // its place.
    findChildren<ArtPicture*>().last()->setGeometry(56, 100, 140, 34);
    new ArtPicture(QStringLiteral("Date"), QStringLiteral("head_date"), palette::Sky, this);
    findChildren<ArtPicture*>().last()->setGeometry(56, 142, 140, 34);
    // lblName_ is kept apart from labels_ because userName reads it for the send screen.
    lblName_ = addValueLabel(ResultLabel::lblName, QRect(204, 100, 236, 34), Qt::AlignLeft | Qt::AlignVCenter, 22);
    addValueLabel(ResultLabel::lblDay, QRect(204, 142, 236, 34), Qt::AlignLeft | Qt::AlignVCenter, 22);
    addValueLabel(ResultLabel::lblLevel, LevelBadge.adjusted(0, 30, 0, 0), Qt::AlignCenter, 36);
    addValueLabel(ResultLabel::lblNum, QRect(560, 204, 56, 32), Qt::AlignRight | Qt::AlignVCenter, 22);
    heading(QStringLiteral("回目の結果"), QRect(620, 204, 120, 32), this);

    // Left rows are 38 px apart starting at y=196, so the eighth row sits at 196+7×38=462.
    for (int i = 0; i < 8; ++i) {
        const int y = 196 + i * 38;
        heading(QString::fromUtf8(LeftColumn[i].heading), QRect(56, y, 150, 32), this);
        addValueLabel(LeftColumn[i].label, QRect(210, y, 150, 32), Qt::AlignRight | Qt::AlignVCenter, 22);
    }
    // The right column starts lower, below the state pictures and the run number, in 36 px steps.
    // The fifth row lands at 292+4×36=436, which leaves y=472 free for the missed-keys row.
    for (int i = 0; i < 5; ++i) {
        const int y = 292 + i * 36;
        heading(QString::fromUtf8(RightColumn[i].heading), QRect(448, y, 110, 32), this);
        // Mode and key values are text and are centred; the numeric values are right-aligned.
        const Qt::Alignment align = RightColumn[i].label == ResultLabel::lblMode ||
                                            RightColumn[i].label == ResultLabel::lblFastKey ||
                                            RightColumn[i].label == ResultLabel::lblSlowKey
                                        ? Qt::AlignCenter
                                        : Qt::AlignRight | Qt::AlignVCenter;
        addValueLabel(RightColumn[i].label, QRect(566, y, 170, 32), align, 22);
    }
    heading(QStringLiteral("ミスの多いキー"), QRect(448, 472, 118, 32), this)->setFont(japaneseFont(14, true));
    lblMissKeys_ = new QLabel(this);
    lblMissKeys_->setObjectName(QStringLiteral("lblMissKeys"));
    lblMissKeys_->setGeometry(566, 472, 170, 32);
    lblMissKeys_->setAlignment(Qt::AlignCenter);
    lblMissKeys_->setFont(japaneseFont(18));
    lblMissKeys_->setStyleSheet(paletteStyle(QStringLiteral("color: {Red};")));

    // Both state pictures share one rectangle, and showState keeps only one of them visible.
    imgState_[0] = new ArtPicture(QStringLiteral("Perfect!"), QStringLiteral("state_perfect"), palette::Pond, this);
    imgState_[1] = new ArtPicture(QStringLiteral("Time Out"), QStringLiteral("state_timeout"), palette::Red, this);
    for (int i = 0; i < 2; ++i) {
        imgState_[size_t(i)]->setObjectName(QStringLiteral("imgState%1").arg(i));
        imgState_[size_t(i)]->setGeometry(484, 96, 260, 90);
    }

    // The arrows step through the history as the arrow keys do; the focus
    // stays where it is.
    udcResultNum_ = new UpDownControl(QStringLiteral("udcResultNum"), this);
    udcResultNum_->setFocusable(false);
    udcResultNum_->setSpacing(0);
    udcResultNum_->setGeometry(572, 240, 44, 44);
    connect(udcResultNum_, &UpDownControl::upClick, this, [this] { udcResultNum_Change(true); });
    connect(udcResultNum_, &UpDownControl::downClick, this, [this] { udcResultNum_Change(false); });

    cmdPrint_ = new PictureButton(QStringLiteral("btn_print"), QStringLiteral("Print"), ButtonRole::Option, this);
    cmdGraph_ = new PictureButton(QStringLiteral("btn_graph"), QStringLiteral("Graph"), ButtonRole::Option, this);
    cmdSend_ = new PictureButton(QStringLiteral("btn_send"), QStringLiteral("いますぐ送る"), ButtonRole::Send, this);
    cmdEnd_ = new PictureButton(QStringLiteral("btn_back"), QStringLiteral("Back▶"), ButtonRole::Back, this);
    cmdPrint_->setGeometry(40, 540, 140, 44);
    cmdGraph_->setGeometry(190, 540, 140, 44);
    cmdSend_->setGeometry(340, 540, 140, 44);
    cmdEnd_->setGeometry(620, 540, 140, 44);
    cmdCsv_ = new PictureButton(QStringLiteral("btn_csv"), QStringLiteral("CSV保存"), ButtonRole::Option, this);
    cmdCsv_->setGeometry(490, 540, 120, 44);
    cmdCsv_->setObjectName(QStringLiteral("cmdCsv"));
    cmdCsv_->setEnabled(false);  // until a run is on display
    connect(cmdCsv_, &QPushButton::clicked, this, [this] { cmdCsv_Click(); });
    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    cmdGraph_->setObjectName(QStringLiteral("cmdGraph"));
    cmdSend_->setObjectName(QStringLiteral("cmdSend"));
    cmdEnd_->setObjectName(QStringLiteral("cmdEnd"));
    cmdPrint_->setEnabled(false);  // until a run is on display
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdGraph_, &QPushButton::clicked, this, [this] { cmdGraph_Click(); });
    connect(cmdSend_, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(cmdEnd_, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
    setCancelButton(cmdEnd_, KeyModifiers::Any);
}

// Creates a FitLabel in the labels_ slot of its ResultLabel and names it with resultLabelName, so
// the label can be found by name. showRun, mzResultClear and paintEvent dereference every slot of
// labels_, so each ResultLabel needs one call here. lblLevel is bold and white so it reads on the
// badge; the others use the ink style.
QLabel* FrmResult::addValueLabel(ResultLabel label, const QRect& place, Qt::Alignment align, int fontPx) {
    auto* l = new FitLabel(this);
    l->setObjectName(resultLabelName(label));
    l->setGeometry(place);
    l->setAlignment(align);
    l->setFont(japaneseFont(fontPx, label == ResultLabel::lblLevel));
    l->setStyleSheet(label == ResultLabel::lblLevel ? QStringLiteral("color: white;") : inkTextStyle());
    labels_[size_t(label)] = l;
    return l;
}

void FrmResult::setFlgForm(const QString& form) {
    lblFlgForm_->setText(form);
}

QString FrmResult::flgForm() const {
    return lblFlgForm_->text();
}

QString FrmResult::userName() const {
    return lblName_->text();
}

// Returns the index of the first visible picture. Both are hidden only after enterNoRunState,
// which yields -1.
int FrmResult::imgStateOnTop() const {
    for (int i = 0; i < 2; ++i)
        if (!imgState_[size_t(i)]->isHidden()) return i;
    return -1;
}

// shown is true only when the store opened, the read raised nothing, a run was found and its run
// number is not empty. A user with no runs therefore ends in the no-run state with Graph, CSV and
// Send disabled as well. Sounds and music load either way, and true is returned even when the
// store fails to open.
bool FrmResult::formLoad() {
    gzCenterForm(*this);
    mzResultClear();
    bool shown = false;
    if (mbModDbOpen())
        shown = mbGetResult([](RunStore& runs) { return runs.newest(giUserID); }) && shownRun_ &&
                !shownRun_->text(ResultLabel::lblNum).isEmpty();
    if (shown) {
        for (QWidget* w :
             {static_cast<QWidget*>(cmdPrint_), static_cast<QWidget*>(cmdGraph_), static_cast<QWidget*>(cmdCsv_),
              static_cast<QWidget*>(cmdSend_), static_cast<QWidget*>(udcResultNum_)})
            w->setEnabled(true);
    } else {
        enterNoRunState(true);
    }
    music_.load();
    mclsSE = std::make_shared<clsMCI>();
    gzAddSound(mcolSE, mclsSE, Click);
    return true;
}

// Releases what formLoad acquired. Because runs_ is emptied here, any later mbGetResult call
// raises ObjectInvalid.
void FrmResult::formUnload() {
    music_.unload();
    gzClearSounds(mcolSE);
    mclsSE.reset();
    if (runs_) runs_->close();  // the close of a cheap handle raises nothing
    runs_.reset();
}

void FrmResult::formActivate() {
    music_.activated();
}

void FrmResult::formDeactivate() {
    music_.deactivated();
    gzStopSounds(mcolSE);
}

// Replaces any open store. On failure the error is shown, runs_ stays empty and false is returned.
bool FrmResult::mbModDbOpen() {
    runs_.reset();
    try {
        runs_.emplace(RunStore::open());
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextA(QStringLiteral("mbModDbOpen"), e.description()));
        return false;
    }
}

// A step that finds no run leaves the run on display as it is.
bool FrmResult::mbGetResult(const std::function<std::optional<ShownRun>(RunStore&)>& read) {
    // Returns false only on an AppError from a missing store, from the read or from showRun. The
    // message is shown here, so callers only react to the result.
    try {
        if (!runs_) throw AppError(err::ObjectInvalid, QStringLiteral("オブジェクトが無効です。"));
        if (const std::optional<ShownRun> run = read(*runs_)) showRun(*run);
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextA(QStringLiteral("mbGetResult"), e.description()));
        return false;
    }
}

// The run is stored before the widgets change, so shownRun_ and msClear_ always match the labels.
// Each label text comes from run.texts at that label's index. A Clear that isTimeOut accepts puts
// Time Out on top; anything else shows Perfect!.
void FrmResult::showRun(const ShownRun& run) {
    shownRun_ = run;
    msClear_ = run.clear;
    for (int i = 0; i < ResultLabelCount; ++i) labels_[size_t(i)]->setText(run.texts[size_t(i)]);
    showState(isTimeOut(msClear_) ? 1 : 0);
    lblMissKeys_->setText(run.mostMissedKeys);
}

// Empties only the texts. The buttons and the state pictures are left to enterNoRunState.
void FrmResult::mzResultClear() {
    for (QLabel* l : labels_) l->clear();
    lblMissKeys_->clear();
}

// formLoad passes true. A failed step passes false, so Graph, CSV and Send stay usable while Print
// and the arrows are disabled.
void FrmResult::enterNoRunState(bool alsoGraphAndSend) {
    shownRun_.reset();
    mzResultClear();
    cmdPrint_->setEnabled(false);
    udcResultNum_->setEnabled(false);
    if (alsoGraphAndSend) {
        cmdCsv_->setEnabled(false);
        cmdGraph_->setEnabled(false);
        cmdSend_->setEnabled(false);
    }
    for (ArtPicture* p : imgState_) p->hide();
}

// onTop must be 0 or 1, since 1 - onTop indexes the other picture.
void FrmResult::showState(int onTop) {
    // The two pictures lie on top of each other; only the top one is seen.
    imgState_[size_t(onTop)]->show();
    imgState_[size_t(onTop)]->raise();
    imgState_[size_t(1 - onTop)]->hide();
}

void FrmResult::udcResultNum_Change(bool up) {
    gzPlaySound(mcolSE, Click, 0, SoundEffect);
    bool ok = false;
    try {
        // The run number on display anchors the step. When no run is shown, an empty string goes
        // to toInt16, and any AppError it raises is caught below like a failed read.
        const qint16 n = toInt16(shownRun_ ? shownRun_->text(ResultLabel::lblNum) : QString());
        ok = mbGetResult([up, n](RunStore& runs) { return up ? runs.after(giUserID, n) : runs.before(giUserID, n); });
    } catch (const AppError& e) {
        giMsgBox(errorTextA(QStringLiteral("mbGetResult"), e.description()));
    }
    // Success re-enables Print and the arrows even after an earlier failure. Failure shows the
    // no-run state but leaves Graph, CSV and Send as they were.
    if (ok) {
        cmdPrint_->setEnabled(true);
        udcResultNum_->setEnabled(true);
    } else {
        enterNoRunState(false);
    }
}

void FrmResult::keyPressEvent(QKeyEvent* e) {
    // Arrow keys step through runs only while the arrows are enabled; otherwise they go to the
    // base screen's handling.
    if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && udcResultNum_->isEnabled()) {
        udcResultNum_Change(e->key() == Qt::Key_Up);
        return;
    }
    Screen::keyPressEvent(e);
}

void FrmResult::cmdEnd_Click() {
    gzPlaySound(mcolSE, Click, 0, SoundEffect);
    // Navigates first and then unloads this screen. An unknown target is reported, but the screen
    // is still unloaded.
    const QString target = flgForm();
    if (target == QStringLiteral("Menu")) {
        navigator().showMenu();
    } else if (target == QStringLiteral("Name")) {
        navigator().showUserScreen();
    } else {
        giMsgBox(errorTextA(QStringLiteral("cmdEnd_Click"), target));
    }
    ScreenRegistry::instance().unload(this);
}

void FrmResult::cmdGraph_Click() {
    // The graph mode comes from the shown mode text. This screen hides only when showGraph
    // accepts.
    gzPlaySound(mcolSE, Click, 500, SoundEffect);
    if (!navigator().showGraph(graphModeFor(valueLabel(ResultLabel::lblMode)->text()))) return;
    hide();
}

namespace {

// The selected filter tells which content was chosen. Because chosen starts as the runs filter,
// anything other than the keys filter gives the per-run rows.
FrmResult::CsvChoice standardCsvDialog(QWidget* parent, const QString& suggestedPath) {
    const QString runs = QStringLiteral("成績 1回ごと (*.csv)");
    const QString keys = QStringLiteral("キー別の記録 (*.csv)");
    QString chosen = runs;
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("成績をCSVで保存"), suggestedPath,
                                                      runs + QStringLiteral(";;") + keys, &chosen);
    return {path, chosen == keys};
}

}  // namespace

// Exports the whole history of giUserID, not only the run on display. A dialog set with
// setCsvDialog replaces the file dialog. A failure while building the CSV stops before any file is
// written, and a failed write is reported through error.
void FrmResult::cmdCsv_Click() {
    gzPlaySound(mcolSE, Click, 0, SoundEffect);
    // For user 7 this suggests quenor-7.csv in the home directory.
    const QString suggested = QDir::home().filePath(QStringLiteral("quenor-%1.csv").arg(giUserID));
    const CsvChoice choice = csvDialog_ ? csvDialog_(this, suggested) : standardCsvDialog(this, suggested);
    if (choice.path.isEmpty()) return;  // cancelled
    QByteArray bytes;
    try {
        bytes = historyCsv(choice.keyRows ? CsvContent::KeyRows : CsvContent::Runs, giUserID);
    } catch (const AppError& e) {
        giMsgBox(errorTextA(QStringLiteral("cmdCsv_Click"), e.description()));
        return;
    }
    QString error;
    if (!saveCsvFile(choice.path, bytes, error)) giMsgBox(csvSaveFailedText(choice.path, error));
}

void FrmResult::cmdSend_Click() {
    navigator().openSend(*this, userName());
}

// Artwork replaces the painted background and badge whenever it loads; the rule lines are painted
// in every case.
void FrmResult::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage background = screenArtwork(QStringLiteral("bg_result"));
    if (!background.isNull()) {
        p.drawImage(rect(), background);
    } else {
        paintScreenBackground(p, rect(), windowTitle());
        paintPaperPanel(p, Panel);
    }
    // The level badge under lblLevel.
    const QImage badge = screenArtwork(QStringLiteral("badge_level"));
    if (!badge.isNull()) {
        p.drawImage(LevelBadge, badge);
    } else {
        // The drawn badge is a rounded orange box with LEVEL near its top, leaving the lower part
        // for lblLevel.
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(LevelBadge, 10, 10);
        p.fillPath(path, palette::Orange);
        p.setPen(QPen(palette::Ink, 2));
        p.drawPath(path);
        p.setPen(Qt::white);
        p.setFont(japaneseFont(15, true));
        p.drawText(LevelBadge.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("LEVEL"));
    }
    // Rules under the values.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Antialiasing is off, so the 2 px rules stay crisp even after the drawn badge turned it on.
    // Each rule lies 2 px below its label and spans the label's width. lblLevel sits on the badge
    // and gets no rule.
    p.setPen(QPen(palette::Rule, 2));
    for (QLabel* l : labels_) {
        if (l == valueLabel(ResultLabel::lblLevel)) continue;
        const QRect g = l->geometry();
        p.drawLine(g.left(), g.bottom() + 2, g.right(), g.bottom() + 2);
    }
    {
        const QRect g = lblMissKeys_->geometry();
        p.drawLine(g.left(), g.bottom() + 2, g.right(), g.bottom() + 2);
    }
}

}  // namespace quenor
