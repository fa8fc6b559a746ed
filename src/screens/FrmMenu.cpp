/*
 * Runs the genre menu: an opening animation in a picture box, a level chooser, and buttons that
 * pick a question type, the weak-key drill or going back. formLoad registers the sound effects and
 * checks every animation frame; FormIni restarts the animation, music and level each time the menu
 * is shown; a one-second timer steps the opening frames, using the box's tag as the current frame.
 * Choosing a run plays a blocking countdown and hands over to the typing screen through the
 * navigator. formUnload stops the timer and releases music and sounds.
 */
#include "screens/FrmMenu.h"

#include "core/AppError.h"
#include "core/GlobalState.h"
#include "core/MessageBox.h"
#include "core/Platform.h"
#include "core/ui/Artwork.h"
#include "core/ui/Navigator.h"
#include "core/ui/PictureBox.h"
#include "core/ui/PictureButton.h"
#include "core/ui/RequiredPicture.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/UpDownControl.h"
#include "screens/MenuRules.h"
#include "screens/ScreenWidgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace quenor {

namespace {

const QString SeClick = QStringLiteral("SE2Click.wav");
const QString SeLevel = QStringLiteral("SE2Level.wav");
const QString SeGo = QStringLiteral("SE2Go.wav");
const QString SeTori = QStringLiteral("SE2Tori.wav");
constexpr int ClickPauseMs = 500;
// The opening and countdown frames are centered in this area.
const QRect PictureArea(220, 100, 360, 240);

// A frame is checked as the screen loads and decoded when first shown.
LazyImage loadFramePicture(const QString& prefix, int index) {
    return checkRequiredPicture(programPath(menuFramePath(prefix, index)));
}

}  // namespace

FrmMenu::FrmMenu() : Screen(QStringLiteral("frmMenu"), QStringLiteral("ジャンル選択"), QSize(800, 600)) {
    buildControls();
}

void FrmMenu::buildControls() {
    picBase = new PictureBox(this);
    picBase->setObjectName(QStringLiteral("picBase"));
    picBase->setFocusPolicy(Qt::StrongFocus);
    picBase->setGeometry(PictureArea);
    // The tag holds the current opening frame as text; the timer reads and advances it.
    picBase->setProperty("tag", QStringLiteral("0"));

    auto* levelCaption = new QLabel(QStringLiteral("レベル"), this);
    levelCaption->setFont(japaneseFont(24, true));
    levelCaption->setStyleSheet(inkTextStyle());
    levelCaption->setGeometry(236, 352, 100, 60);
    lblLevel = new QLabel(QStringLiteral("1"), this);
    lblLevel->setObjectName(QStringLiteral("lblLevel"));
    lblLevel->setAlignment(Qt::AlignCenter);
    lblLevel->setFont(japaneseFont(44, true));
    lblLevel->setStyleSheet(paletteStyle(QStringLiteral("background: white; color: {Ink}; border: 2px solid {Ink};")));
    lblLevel->setGeometry(340, 350, 96, 64);
    udcLevel = new UpDownControl(QStringLiteral("udcLevel"), this);
    udcLevel->setRange(LevelMin, LevelMax);
    udcLevel->setGeometry(442, 350, 44, 64);
    auto* levelHint = new QLabel(QStringLiteral("↑↓キーでも変えられます"), this);
    levelHint->setFont(japaneseFont(13));
    levelHint->setStyleSheet(inkTextStyle());
    levelHint->setGeometry(496, 380, 220, 30);

    // Left to right: LESSON, RANDOM, WORD, TEXT.
    const char* captions[] = {"RANDOM", "WORD", "TEXT", "LESSON"};
    // Index i is both the button's name suffix and the question number it sets, while column
    // places it, so index 3, LESSON, sits leftmost. Example: RANDOM is column 1, at x = 84 + 164 =
    // 248.
    const int column[] = {1, 2, 3, 0};
    for (int i = 0; i < 4; ++i) {
        const QString caption = QString::fromLatin1(captions[i]);
        cmdMondai[i] = new PictureButton(QStringLiteral("btn_") + caption.toLower(), caption,
                                         i == 3 ? ButtonRole::Choice : ButtonRole::Go, this);
        cmdMondai[i]->setObjectName(QStringLiteral("cmdMondai") + QString::number(i));
        cmdMondai[i]->setGeometry(QRect(QPoint(84 + column[i] * 164, 438), ButtonSize));
        connect(cmdMondai[i], &QPushButton::clicked, this, [this, i] { cmdMondai_Click(i); });
    }
    cmdWeakKeys =
        new PictureButton(QStringLiteral("btn_weakkeys"), QStringLiteral("苦手キー"), ButtonRole::Choice, this);
    cmdWeakKeys->setObjectName(QStringLiteral("cmdWeakKeys"));
    cmdWeakKeys->setFont(japaneseFont(20, true));
    cmdWeakKeys->setGeometry(QRect(QPoint(84, 534), ButtonSize));
    connect(cmdWeakKeys, &QPushButton::clicked, this, &FrmMenu::cmdWeakKeys_Click);
    cmdEnd = new PictureButton(QStringLiteral("btn_back"), QStringLiteral("Back▶"), ButtonRole::Back, this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd->setGeometry(QRect(QPoint(630, 534), ButtonSize));

    // Tab follows the screen: picture, level arrows, then the buttons left to right and Back.
    setTabOrder(picBase, udcLevel->upButton());
    setTabOrder(udcLevel->upButton(), udcLevel->downButton());
    setTabOrder(udcLevel->downButton(), cmdMondai[3]);
    setTabOrder(cmdMondai[3], cmdMondai[0]);
    setTabOrder(cmdMondai[0], cmdMondai[1]);
    setTabOrder(cmdMondai[1], cmdMondai[2]);
    setTabOrder(cmdMondai[2], cmdWeakKeys);
    setTabOrder(cmdWeakKeys, cmdEnd);

    tmrOpAni = new QTimer(this);
    tmrOpAni->setObjectName(QStringLiteral("tmrOpAni"));
    tmrOpAni->setInterval(1000);

    connect(cmdEnd, &QPushButton::clicked, this, &FrmMenu::cmdEnd_Click);
    // Only the arrow clicks play the level sound; the value change itself is handled in
    // udcLevel_Change.
    connect(udcLevel, &UpDownControl::upClick, this, [this] { gzPlaySound(mcolSE, SeLevel, 0, SoundEffect); });
    connect(udcLevel, &UpDownControl::downClick, this, [this] { gzPlaySound(mcolSE, SeLevel, 0, SoundEffect); });
    connect(udcLevel, &UpDownControl::change, this, &FrmMenu::udcLevel_Change);
    connect(tmrOpAni, &QTimer::timeout, this, &FrmMenu::tmrOpAni_Timer);

    // The form sees every key before its controls; Back is the cancel button.
    setCancelButton(cmdEnd, KeyModifiers::NoneOrKeypad);
    setKeyPreview();
}

bool FrmMenu::formLoad() {
    try {
        gzCenterForm(*this);
        // Sounds are registered before the frames are checked; an AppError from either shows a
        // message and fails the load.
        registerSounds();
        loadFramePictures();
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextBModule(formName(), QStringLiteral("Form_Load"), e.number(), e.description()));
        return false;
    }
}

void FrmMenu::registerSounds() {
    music_.load();
    // Each effect gets its own player, kept in a member and added to mcolSE with its file name,
    // the same name the play calls pass.
    mclsSEClick = std::make_shared<clsMCI>();
    mclsSELevel = std::make_shared<clsMCI>();
    mclsSEGo = std::make_shared<clsMCI>();
    mclsSETori = std::make_shared<clsMCI>();
    gzAddSound(mcolSE, mclsSEClick, SeClick);
    gzAddSound(mcolSE, mclsSELevel, SeLevel);
    gzAddSound(mcolSE, mclsSEGo, SeGo);
    gzAddSound(mcolSE, mclsSETori, SeTori);
}

void FrmMenu::loadFramePictures() {
    for (int i = 0; i < int(mpicOpAni.size()); ++i) mpicOpAni[i] = loadFramePicture(QStringLiteral("wt"), i);
    for (int i = 0; i < int(mpicGoAni.size()); ++i) mpicGoAni[i] = loadFramePicture(QStringLiteral("an"), i);
    // The frames are shown in the middle of the picture area.
    const QSize frame = mpicOpAni[0].size().boundedTo(PictureArea.size());
    picBase->setGeometry(
        QRect(QPoint(0, 0), frame).translated(PictureArea.center() - QRect(QPoint(0, 0), frame).center()));
}

void FrmMenu::formUnload() {
    // The timer stops first so that no tick uses frames or sounds being released.
    tmrOpAni->stop();
    music_.unload();
    gzClearSounds(mcolSE);
    mclsSEClick.reset();
    mclsSELevel.reset();
    mclsSEGo.reset();
    mclsSETori.reset();
}

bool FrmMenu::FormIni() {
    gzCenterForm(*this);
    // Each showing restarts the opening at frame 0 and shows the level kept in giLevel.
    picBase->setProperty("tag", QStringLiteral("0"));
    picBase->setPicture(mpicOpAni[0].image());
    tmrOpAni->start();
    udcLevel->setValue(giLevel);
    lblLevel->setText(QString::number(giLevel));
    music_.play();
    show();
    raise();
    activateWindow();
    repaint();
    return true;
}

void FrmMenu::tmrOpAni_Timer() {
    // openingStepAfter gives the next frame and whether a bird call plays with it; the new frame
    // is stored back as the tag for the next tick.
    const OpeningStep step = openingStepAfter(picBase->property("tag").toString());
    if (step.playBirdCall) gzPlaySound(mcolSE, SeTori, 0, SoundEffect);
    picBase->setPicture(mpicOpAni[step.frame].image());
    picBase->repaint();
    picBase->setProperty("tag", QString::number(step.frame));
}

void FrmMenu::udcLevel_Change(int value) {
    giLevel = qint16(value);
    lblLevel->setText(QString::number(value));
}

bool FrmMenu::formKeyDown(int key) {
    // levelAfterKey reports the new level and whether the key was a level key; only then is the
    // key consumed and the sound played.
    const LevelKeyOutcome outcome = levelAfterKey(udcLevel->value(), key, udcLevel->minimum(), udcLevel->maximum());
    if (outcome.playLevelSound) gzPlaySound(mcolSE, SeLevel, 0, SoundEffect);
    udcLevel->setValue(outcome.value);
    return outcome.playLevelSound;
}

bool FrmMenu::previewKey(QKeyEvent* e) {
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        // A level key handled here never reaches the focused control; other keys and keys with
        // modifiers go on to the base handling.
        if (formKeyDown(e->key())) return true;
    }
    return Screen::previewKey(e);
}

void FrmMenu::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        // The same rule when the key arrives at the form itself.
        if (formKeyDown(e->key())) return;
    }
    Screen::keyPressEvent(e);
}

void FrmMenu::cmdMondai_Click(int index) {
    gzPlaySound(mcolSE, SeClick, ClickPauseMs, SoundEffect);
    giMondai = qint16(index);
    // Cleared so that an earlier weak-key choice does not carry into this run.
    gbWeakKeys = false;
    mzGameStart();
}

void FrmMenu::cmdWeakKeys_Click() {
    gzPlaySound(mcolSE, SeClick, ClickPauseMs, SoundEffect);
    giMondai = MondaiLesson;  // untimed and never stored as a result, like the lesson
    gbWeakKeys = true;
    mzGameStart();
}

void FrmMenu::mzGameStart() {
    // The timer and music stop first so that no tick replaces a countdown frame.
    tmrOpAni->stop();
    music_.stop();
    gzPlaySound(mcolSE, SeGo, 0, SoundEffect);
    // The countdown blocks input on purpose: each frame is painted at once,
    // then the program pauses.
    for (const LazyImage& frame : mpicGoAni) {
        picBase->setPicture(frame.image());
        picBase->repaint();
        platform().sleep->sleepMs(StartFramePauseMs);
    }
    platform().sleep->sleepMs(StartFinalPauseMs);
    // The typing screen takes over when it could prepare the run.
    if (navigator().startRun()) hide();
}

void FrmMenu::cmdEnd_Click() {
    gzPlaySound(mcolSE, SeClick, ClickPauseMs, SoundEffect);
    tmrOpAni->stop();
    // The user screen is shown before the menu hides.
    navigator().showUserScreen();
    hide();
}

void FrmMenu::formActivate() {
    music_.activated();
    picBase->setFocus();
}

void FrmMenu::formDeactivate() {
    music_.deactivated();
    // Effects still playing stop when the menu loses activation.
    gzStopSounds(mcolSE);
}

void FrmMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintScreenArtwork(p, rect(), QStringLiteral("bg_menu"), windowTitle());
}

}  // namespace quenor
