#include "typing/FrmType.h"

#include "core/AppError.h"
#include "core/GlobalState.h"
#include "core/MessageBox.h"
#include "core/Platform.h"
#include "core/ui/Artwork.h"
#include "core/ui/LazyImage.h"
#include "core/ui/Navigator.h"
#include "core/ui/PictureBox.h"
#include "core/ui/PictureButton.h"
#include "core/ui/RequiredPicture.h"
#include "core/ui/ScreenRegistry.h"
#include "problems/ProblemJapanese.h"
#include "problems/ProblemSources.h"
#include "problems/TextLayout.h"
#include "typing/JapaneseBandView.h"
#include "typing/KeyGuideView.h"
#include "typing/TypeJudge.h"
#include "typing/TypeTextView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace quenor {

namespace {

const QString kScreen = QStringLiteral("frmType");

// Layout of the 800 x 600 screen; the background FSTD frames these places.
constexpr int kFuseX = 80, kFuseY = 8, kFuseEndWidth = 80, kFuseWidth = 60, kFuseHeight = 48;
const QRect kLevelBadge(22, 72, 96, 48);
const QRect kLevelCharacter(22, 132, 96, 96);
const QRect kTextWindow(150, 72, 613, 163);
const QRect kJapaneseBand(150, 246, 613, 166);  // the free band above the keyboard
const QRect kKeyboard(176, 424, 448, 152);
const QRect kKael(636, 420, 160, 160);
const QRect kBomb(200, 120, 400, 300);
constexpr int kButtonX = 22, kButtonY = 424, kButtonW = 140, kButtonH = 44, kButtonGap = 54;

// The pictures loaded once with the screen (the level pictures come with
// each entry from the menu).
QStringList screenPictures() {
    QStringList names{QStringLiteral("FSTD"), QStringLiteral("FTOUT")};
    for (int i = 0; i <= 2; ++i) names << QStringLiteral("TOUT%1").arg(i);
    for (int i = 0; i <= 3; ++i) names << QStringLiteral("KLS%1").arg(i);
    for (int i = 0; i <= 3; ++i) names << QStringLiteral("KLA%1").arg(i);
    for (int i = 0; i <= 5; ++i) names << QStringLiteral("BOM%1").arg(i);
    names << QStringLiteral("KBD30") << QStringLiteral("KBD31") << QStringLiteral("KBD2") << QStringLiteral("KBD1")
          << QStringLiteral("HNDL") << QStringLiteral("HNDLm") << QStringLiteral("HNDR") << QStringLiteral("HNDRm");
    return names;
}

QString typPicturePath(const QString& name) {
    return programPath(QStringLiteral("pic/Typ/") + name + QStringLiteral(".bmp"));
}

// A picture of pic/Typ the screen cannot do without.
QImage loadTypPicture(const QString& name) {
    return loadRequiredPicture(typPicturePath(name));
}

// Checked as the screen loads, decoded when first shown.
LazyImage checkTypPicture(const QString& name) {
    return checkRequiredPicture(typPicturePath(name));
}

ProblemSource programProblems() {
    ProblemSource s;
    // The items of the last text fetched, for its Japanese.
    auto picks = std::make_shared<QList<ProblemPick>>();
    s.fetch = [picks](QString& text) { return mbMondaiFetch(text, picks.get()); };
    s.japanese = [picks] { return problemJapanese(*picks); };
    s.limit = [](qint16 len, qint16& limit) { return mbGetLimitTime(len, limit); };
    s.layout = [](const QString& text) { return gsMondaiBuild(text, 54, LayoutWordWrap); };
    s.wordCount = [](const QString& text) { return giWordCount(text); };
    return s;
}

// START, END and HELP in the left column. They never take the focus: every
// key belongs to the run.
PictureButton* makeButton(QWidget* parent, const QString& face, const QString& caption, ButtonRole role, int row) {
    auto* b = new PictureButton(face, caption, role, parent);
    b->setGeometry(kButtonX, kButtonY + row * kButtonGap, kButtonW, kButtonH);
    b->setFont(japaneseFont(16, true));
    b->setFocusable(false);
    return b;
}

}  // namespace

FrmType::FrmType()
    : Screen(kScreen, QStringLiteral("タイピング"), QSize(800, 600)),
      run_(std::make_unique<TypeRun>(static_cast<TypeRunView&>(*this), programProblems())) {
    buildControls();
}

FrmType::~FrmType() = default;

void FrmType::setProblemSource(ProblemSource source) {
    run_->setProblemSource(std::move(source));
}

void FrmType::buildControls() {
    int x = kFuseX;
    for (int i = 0; i < 10; ++i) {
        const int w = (i == 0 || i == 9) ? kFuseEndWidth : kFuseWidth;
        imgBom_[size_t(i)] = new PictureBox(this);
        imgBom_[size_t(i)]->setGeometry(x, kFuseY, w, kFuseHeight);
        x += w;
    }
    picRtc1_ = new TypeTextView(run_->rtc, this);
    picRtc1_->setGeometry(kTextWindow);
    imgLevel_ = new PictureBox(this);
    imgLevel_->setGeometry(kLevelBadge);
    picLvC_ = new PictureBox(this);
    picLvC_->setGeometry(kLevelCharacter);
    picKeyBoad0_ = new KeyGuideView(run_->guide, this);
    picKeyBoad0_->setGeometry(kKeyboard);
    picKael_ = new PictureBox(this);
    picKael_->setGeometry(kKael);
    // The frog holds the focus so that no button does; every key reaches the
    // screen, and romaji keys arrive as themselves, never through the IME.
    picKael_->setFocusPolicy(Qt::StrongFocus);
    picKael_->setAttribute(Qt::WA_InputMethodEnabled, false);
    picKael_->installEventFilter(this);
    band_ = new JapaneseBandView(this);
    band_->setGeometry(kJapaneseBand);
    picBomb_ = new PictureBox(this);
    picBomb_->setGeometry(kBomb);
    picBomb_->hide();

    cmdGo_ = makeButton(this, QStringLiteral("btn_start"), QStringLiteral("START"), ButtonRole::Go, 0);
    cmdEnd_ = makeButton(this, QStringLiteral("btn_end"), QStringLiteral("END"), ButtonRole::Back, 1);
    cmdHelp_ = makeButton(this, QStringLiteral("btn_help"), QStringLiteral("HELP"), ButtonRole::Option, 2);
    cmdGo_->setObjectName(QStringLiteral("cmdGo"));
    cmdEnd_->setObjectName(QStringLiteral("cmdEnd"));
    cmdHelp_->setObjectName(QStringLiteral("cmdHelp"));
    connect(cmdGo_, &QPushButton::clicked, this, &FrmType::cmdGo_Click);
    connect(cmdEnd_, &QPushButton::clicked, this, &FrmType::cmdEnd_Click);
    connect(cmdHelp_, &QPushButton::clicked, this, &FrmType::cmdHelp_Click);

    tmrInterval_ = new QTimer(this);
    tmrInterval_->setInterval(100);
    connect(tmrInterval_, &QTimer::timeout, this, [this] { run_->tmrInterval_Timer(); });
}

QImage FrmType::picture(const QString& name) const {
    const auto it = pictures_.constFind(name);
    return it == pictures_.constEnd() ? QImage() : it->image();
}

void FrmType::mzLoadPictures() {
    // Every file is checked now, as the screen loads; each is decoded when
    // the screen first shows it.
    pictures_.clear();
    for (const QString& name : screenPictures()) pictures_.insert(name, checkTypPicture(name));
}

bool FrmType::formLoad() {
    try {
        gzCenterForm(*this);
        run_->mzLoadSounds();
        mzLoadPictures();
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextBModule(kScreen, QStringLiteral("Form_Load"), e.number(), e.description()));
        return false;
    }
}

void FrmType::formUnload() {
    tmrInterval_->stop();
    run_->music.unload();
    gzClearSounds(run_->mcolSE);
}

bool FrmType::FormIni() {
    try {
        background_ = picture(QStringLiteral("FSTD"));
        mzCtlVisible(true);
        picBomb_->hide();
        imgLevel_->setPicture(loadTypPicture(QStringLiteral("LV%1").arg(giLevel)));
        for (int f = 0; f < 5; ++f)
            levelFrames_[size_t(f)] = loadTypPicture(QStringLiteral("LVC%1%2").arg(giLevel).arg(f));
        const bool lesson = giMondai == MondaiLesson;
        run_->guide.setHands(picture(QStringLiteral("HNDL")), picture(QStringLiteral("HNDLm")),
                             picture(QStringLiteral("HNDR")), picture(QStringLiteral("HNDRm")));
        run_->guide.setKeyboards(picture(lesson ? QStringLiteral("KBD31") : QStringLiteral("KBD30")),
                                 picture(QStringLiteral("KBD2")), picture(QStringLiteral("KBD1")));
        run_->mzInitAll();
        run_->mzMondaiSet();
        gzCenterForm(*this);
        show();
        raise();
        activateWindow();
        repaint();
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextBModule(kScreen, QStringLiteral("FormIni"), e.number(), e.description()));
        return false;
    }
}

void FrmType::formActivate() {
    if (!active_) {
        active_ = true;
        run_->Form_Activate();
    }
    picKael_->setFocus();
}

void FrmType::formDeactivate() {
    if (!active_) return;
    active_ = false;
    run_->Form_Deactivate();
}

bool FrmType::eventFilter(QObject* watched, QEvent* e) {
    // The screen previews every key, Tab included, before a control acts on it.
    if (watched == picKael_ && e->type() == QEvent::KeyPress) {
        Form_KeyPress(static_cast<QKeyEvent*>(e));
        return true;
    }
    return Screen::eventFilter(watched, e);
}

void FrmType::keyPressEvent(QKeyEvent* e) {
    Form_KeyPress(e);
}

void FrmType::Form_KeyPress(QKeyEvent* e) {
    e->accept();
    // Keys typed during the blocking pauses at the end of a run arrive only
    // afterwards, when the screen may already be hidden: outside a run they
    // are ignored, Esc included.
    if (isHidden() || !(run_->mbReady || run_->mbRunning)) return;
    if (e->key() == Qt::Key_Escape) {  // the end button is the screen's cancel button
        cmdEnd_Click();
        return;
    }
    // Alt and Ctrl combinations are commands, never typed text.
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return;
    for (const QChar c : e->text())
        if (isTypedCharacter(c)) run_->Form_KeyPress(c);
}

void FrmType::cmdGo_Click() {
    gzPlaySound(run_->mcolSE, QStringLiteral("SE3Click.wav"), 500, SoundEffect);
    run_->mzMondaiSet();
    picKael_->setFocus();
}

void FrmType::cmdEnd_Click() {
    gzPlaySound(run_->mcolSE, QStringLiteral("SE3Click.wav"), 500, SoundEffect);
    run_->mzInitAll();
    navigator().showMenu();
    hide();
}

void FrmType::cmdHelp_Click() {
    // The run's timer and sounds rest while the help is open.
    formDeactivate();
    navigator().openHelp(*this);
    if (isVisible()) formActivate();
    picKael_->setFocus();
}

void FrmType::mzCtlVisible(bool visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdGo_, cmdEnd_, cmdHelp_, picKael_, picKeyBoad0_, picLvC_,
                                                      picRtc1_, imgLevel_})
        w->setVisible(visible);
    for (PictureBox* b : imgBom_) b->setVisible(visible);
    update();
}

void FrmType::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (background_.isNull()) {
        p.fillRect(rect(), palette::SkyPale);
    } else if (background_.size() == size()) {
        drawImageInRegion(p, e->region(), QPoint(0, 0), background_);
    } else {
        p.drawImage(rect(), background_);
    }
}

void FrmType::textChanged() {
    keyChanged_ += picRtc1_->textChanged().translated(picRtc1_->pos());
    // The band changes only when the word does.
    if (band_->setContent(run_->band())) keyChanged_ += band_->geometry();
}

void FrmType::keyboardChanged() {
    keyChanged_ += picKeyBoad0_->guideChanged().translated(picKeyBoad0_->pos());
}

void FrmType::fuseChanged() {
    for (int i = 0; i < 10; ++i)
        imgBom_[size_t(i)]->setPicture(picture(QStringLiteral("BOM%1").arg(run_->fuse.picture(i))));
}

void FrmType::kaelChanged(const QString& name) {
    if (picKael_->setPicture(picture(name))) keyChanged_ += picKael_->geometry();
}

void FrmType::levelCharacterChanged(int frame) {
    if (frame >= 0 && frame < 5 && picLvC_->setPicture(levelFrames_[size_t(frame)])) keyChanged_ += picLvC_->geometry();
}

void FrmType::setTimerEnabled(bool on) {
    if (on) {
        tmrInterval_->start();
    } else {
        tmrInterval_->stop();
    }
}

void FrmType::timeOutBegin() {
    mzCtlVisible(false);
    background_ = picture(QStringLiteral("FTOUT"));
    picBomb_->show();
    repaint();
}

void FrmType::timeOutFrame(int n) {
    picBomb_->setPicture(picture(QStringLiteral("TOUT%1").arg(n)));
    picBomb_->repaint();
}

void FrmType::repaintNow() {
    repaint();
}

void FrmType::keyShown() {
    // Everything one key changed (the recoloured cells, the keys whose look
    // changed, a new frame of a picture), painted in one synchronous pass.
    if (!keyChanged_.isEmpty()) repaint(keyChanged_);
    keyChanged_ = QRegion();
}

void FrmType::runFinished(bool lesson) {
    if (lesson) {
        navigator().showMenu();
    } else {
        navigator().showResult(ResultReturn::Menu);
    }
    hide();
}

}  // namespace quenor
