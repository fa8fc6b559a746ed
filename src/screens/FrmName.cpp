/*
 * Runs the user screen, where the player picks a registered name or registers a new one before
 * moving on to the menu or the history. The constructor builds and wires the widgets. formLoad
 * opens the UserStore into users_, fills the list and chooses one of three control states, and
 * formUnload closes the store again. Each way onward first puts the chosen User-ID into the global
 * giUserID and stores it as the previous user through mbSetPreUID. Only when that succeeds does it
 * show the next screen and unload this one. Database failures show a box and lock the screen,
 * leaving only END and Option usable.
 */
#include "screens/FrmName.h"

#include "core/GlobalState.h"
#include "core/Lookup.h"
#include "core/MessageBox.h"
#include "core/Utilities.h"
#include "core/ui/Artwork.h"
#include "core/ui/Navigator.h"
#include "core/ui/PictureBox.h"
#include "core/ui/PictureButton.h"
#include "core/ui/ScreenRegistry.h"
#include "screens/ScreenWidgets.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace quenor {

namespace {
const QString Click = QStringLiteral("SE1Click.wav");
const QString Background = QStringLiteral("bg_name");
constexpr int ClickPauseMs = 500;
// The list and the name box show clearly which of them has the focus.
QString focusFrame() {
    return paletteStyle(QStringLiteral(
        "QComboBox, QLineEdit { border: 2px solid {Frame}; border-radius: 4px; padding: 2px 8px; background: white; }"
        "QComboBox:focus, QLineEdit:focus { border: 2px solid {Red}; }"
        "QComboBox:disabled, QLineEdit:disabled { background: {DisabledFill}; color: {Frame}; }"
        // The open list: dark names on white, the highlighted one white on blue.
        "QComboBox QAbstractItemView { background: white; color: {Ink}; border: 2px solid {Frame};"
        " selection-background-color: {Selection}; selection-color: white; outline: none; }"
        "QComboBox QAbstractItemView::item { color: {Ink}; background: white; min-height: 32px; }"
        "QComboBox QAbstractItemView::item:selected { color: white; background: {Selection}; }"));
}
}  // namespace

// buildControls runs first because setCancelButton needs cmdEnd to exist already.
FrmName::FrmName() : Screen(QStringLiteral("frmName"), QStringLiteral("ユーザー選択"), QSize(800, 600)) {
    buildControls();
    setCancelButton(cmdEnd, KeyModifiers::None);  // END
}

void FrmName::buildControls() {
    makeThreePartLabel(QStringLiteral("名前を選択して「 "), QStringLiteral("SELECT"),
                       QStringLiteral("」を押してください。"), this)
        ->setGeometry(90, 108, 600, 32);
    cbxName = new QComboBox(this);
    cbxName->setObjectName(QStringLiteral("cbxName"));
    // Not editable, so only registered names can be picked; new names go through txtNew instead.
    cbxName->setEditable(false);
    cbxName->setFont(japaneseFont(20));
    cbxName->setStyleSheet(focusFrame());
    // The rows of the open list are drawn as list items (with the colours
    // below), not as menu entries that take the box's white background.
    cbxName->setItemDelegate(new QStyledItemDelegate(cbxName));
    cbxName->setGeometry(90, 148, 430, 44);
    cmdEnter = new PictureButton(QStringLiteral("btn_select"), QStringLiteral("SELECT"), ButtonRole::Go, this);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    cmdEnter->setGeometry(QRect(QPoint(570, 148), ButtonSize));

    xShData = new QPushButton(QStringLiteral("今までのデータを見る"), this);
    xShData->setObjectName(QStringLiteral("xShData"));
    xShData->setFlat(true);
    xShData->setAutoDefault(true);
    xShData->setFont(japaneseFont(16, true));
    xShData->setCursor(Qt::PointingHandCursor);
    xShData->setStyleSheet(
        paletteStyle(QStringLiteral("QPushButton { color: {Ink}; text-decoration: underline; border: none;"
                                    " text-align: left; }"
                                    "QPushButton:focus { color: {Red}; }"
                                    "QPushButton:disabled { color: {Frame}; }")));
    xShData->setGeometry(90, 206, 280, 34);

    makeThreePartLabel(QStringLiteral("名前を入力して「"), QStringLiteral("ENTRY"),
                       QStringLiteral("」を押してください。"), this)
        ->setGeometry(90, 300, 600, 32);
    txtNew = new QLineEdit(this);
    txtNew->setObjectName(QStringLiteral("txtNew"));
    txtNew->setFont(japaneseFont(20));
    txtNew->setStyleSheet(focusFrame());
    // Lets an input method compose text in the name box, so names can be typed in Japanese.
    txtNew->setAttribute(Qt::WA_InputMethodEnabled);
    txtNew->setGeometry(90, 340, 430, 44);
    cmdNew = new PictureButton(QStringLiteral("btn_entry"), QStringLiteral("ENTRY"), ButtonRole::Go, this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdNew->setGeometry(QRect(QPoint(570, 340), ButtonSize));

    cmdCfg = new PictureButton(QStringLiteral("btn_option"), QStringLiteral("Option"), ButtonRole::Option, this);
    cmdCfg->setObjectName(QStringLiteral("cmdCfg"));
    cmdCfg->setToolTip(QStringLiteral("とっておきの効果音の設定をします"));
    cmdCfg->setGeometry(QRect(QPoint(30, 534), ButtonSize));
    cmdEnd = new PictureButton(QStringLiteral("btn_end"), QStringLiteral("END"), ButtonRole::Back, this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd->setToolTip(QStringLiteral("Quenor Typing を終了します"));
    cmdEnd->setGeometry(QRect(QPoint(630, 534), ButtonSize));

    // Tab walks the screen from top to bottom, left to right.
    setTabOrder(cbxName, cmdEnter);
    setTabOrder(cmdEnter, xShData);
    setTabOrder(xShData, txtNew);
    setTabOrder(txtNew, cmdNew);
    setTabOrder(cmdNew, cmdCfg);
    setTabOrder(cmdCfg, cmdEnd);

    connect(cmdEnter, &QPushButton::clicked, this, &FrmName::cmdEnter_Click);
    connect(cmdNew, &QPushButton::clicked, this, &FrmName::cmdNew_Click);
    connect(xShData, &QPushButton::clicked, this, &FrmName::xShData_Click);
    connect(cmdCfg, &QPushButton::clicked, this, &FrmName::cmdCfg_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &FrmName::cmdEnd_Click);
    // textChanged also fires when txtNew_Change itself calls setText, so that handler runs a
    // second time and then finds nothing to change.
    connect(txtNew, &QLineEdit::textChanged, this, &FrmName::txtNew_Change);
}

// users_ is reset before the open, so a failed open leaves it empty, which mbSetPreUID checks.
// mzCtlInit enables everything and clears the name box before the list decides the final state.
// Any AppError from the open, the music or the sound set shows a box and locks the controls;
// mbSetRestoreUsr catches its own errors. The result is true even then, so the screen still
// appears with END and Option.
bool FrmName::formLoad() {
    gzCenterForm(*this);
    users_.reset();
    mzCtlInit();
    try {
        users_.emplace(UserStore::open());
        mbSetRestoreUsr();
        music_.load();
        mclsSE = std::make_shared<clsMCI>();
        gzAddSound(mcolSE, mclsSE, Click);
    } catch (const AppError& e) {
        giMsgBox(errorTextA(QStringLiteral("frmName.Form_Load"), e.description()));
        mzCtlLock();
    }
    return true;
}

// The store is closed last, after the sounds; a failing close is swallowed, and users_ is emptied
// either way.
void FrmName::formUnload() {
    music_.unload();
    gzClearSounds(mcolSE);
    mclsSE.reset();
    if (users_) {
        try {
            users_->close();
        } catch (const AppError&) {
            // closing is best effort: the screen is going away anyway
        }
    }
    users_.reset();
}

// Must run only after users_ holds an open store, since it uses it unchecked. Each item carries
// its User-ID as item data, which selectedUserId reads back. The previous user is preselected when
// its ID is in the list. Otherwise, for example with 0 when none is stored, the lookup gives a
// negative index and the first row is chosen. An empty list shows a notice and leaves only new
// registration.
bool FrmName::mbSetRestoreUsr() {
    try {
        for (const UserEntry& user : users_->users()) cbxName->addItem(user.name, user.userId);
        giUserID = users_->previousUserId();
        if (cbxName->count() > 0) {
            const int i = giFindItemData(cbxName, giUserID);
            cbxName->setCurrentIndex(i >= 0 ? i : 0);
        } else {
            platform().messages->show(name_text::NoUsers, MsgButtons::Ok, MsgIcon::Information,
                                      name_text::NoUsersTitle);
            mzCtlNewOnly();
        }
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextA(QStringLiteral("mbSetRestoreUsr"), e.description()));
        mzCtlLock();
        return false;
    }
}

// The name is checked and stored exactly as typed, spaces included. A duplicate clears the box and
// returns false without locking, so the player can try another name; only a database error locks
// the screen. On success giUserID holds the new User-ID.
bool FrmName::mbSetNewUsr() {
    const QString name = txtNew->text();
    try {
        if (users_->nameExists(name)) {
            giMsgBox(name_text::Duplicate, std::nullopt, name_text::DuplicateTitle);
            txtNew->clear();
            txtNew->setFocus();
            return false;
        }
        giUserID = users_->addUser(name);
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextA(QStringLiteral("mbSetNewUsr"), e.description()));
        mzCtlLock();
        return false;
    }
}

// The guard turns a missing store into an AppError, so it is reported like a database failure.
// Unlike the other helpers, a failure here does not lock the controls: the caller just stays on
// this screen.
bool FrmName::mbSetPreUID() {
    try {
        if (!users_) throw AppError(err::OwnError, QStringLiteral("データベースが開かれていません"));
        users_->setPreviousUser(giUserID);
        return true;
    } catch (const AppError& e) {
        giMsgBox(errorTextB(formName(), QStringLiteral("mbSetPreUID"), e.number(), e.description()));
        return false;
    }
}

void FrmName::mzCtlInit() {
    applyControlState(NameControlState::AllEnabled);
    txtNew->clear();
}

// Shows the screen from inside formLoad and leaves the focus on END, the one way out that stays
// enabled.
void FrmName::mzCtlLock() {
    applyControlState(NameControlState::Locked);
    show();
    cmdEnd->setFocus();
}

// Entered when no user exists; the focus goes straight to the name box.
void FrmName::mzCtlNewOnly() {
    applyControlState(NameControlState::NewOnly);
    show();
    txtNew->setFocus();
}

// The state is recorded for controlState(). Option and END are never touched here, so they stay
// enabled in every state.
void FrmName::applyControlState(NameControlState state) {
    controlState_ = state;
    const NameControls c = nameControlsFor(state);
    cbxName->setEnabled(c.cbxName);
    xShData->setEnabled(c.xShData);
    cmdEnter->setEnabled(c.cmdEnter);
    txtNew->setEnabled(c.txtNew);
    cmdNew->setEnabled(c.cmdNew);
}

void FrmName::playClick() {
    gzPlaySound(mcolSE, Click, ClickPauseMs, SoundEffect);
}

// Reads the User-ID stored as item data of the current row and narrows it to qint16.
qint16 FrmName::selectedUserId() const {
    return toInt16(cbxName->currentData());
}

// The click sound comes first. The menu is shown and this screen unloaded only after the previous
// user was written, so a failure leaves the player here.
void FrmName::cmdEnter_Click() {
    playClick();
    giUserID = selectedUserId();
    if (!mbSetPreUID()) return;
    navigator().showMenu();
    ScreenRegistry::instance().unload(this);
}

void FrmName::cmdNew_Click() {
    playClick();
    const QString name = txtNew->text();
    // Only a name made of nothing but spaces counts as blank: "  " is refused, while " a " is
    // registered with its spaces.
    if (mbNameIsBlank(name)) {
        giMsgBox(name_text::Blank, std::nullopt, name_text::BlankTitle);
        txtNew->setFocus();
        return;
    }
    // Answering No keeps the typed name selected for overtyping.
    if (giMsgBox(msRegistrationQuestion(name), msgkind::Question, name_text::RegisterTitle) == vbNo) {
        txtNew->selectAll();
        txtNew->setFocus();
        return;
    }
    // Short-circuits: after a duplicate or a failed insert, the previous user is not written.
    if (!mbSetNewUsr() || !mbSetPreUID()) return;
    navigator().showMenu();
    ScreenRegistry::instance().unload(this);
}

void FrmName::xShData_Click() {
    playClick();
    giUserID = selectedUserId();
    if (!mbSetPreUID()) return;
    // The history screen is told to return to the user screen.
    navigator().showResult(ResultReturn::UserScreen);
    ScreenRegistry::instance().unload(this);
}

void FrmName::cmdCfg_Click() {
    playClick();
    // The settings open over this screen, which stays loaded.
    navigator().openSettings(*this);
}

void FrmName::cmdEnd_Click() {
    playClick();
    // Any answer but Yes keeps the program running.
    if (giMsgBox(name_text::EndQuestion, msgkind::Question, name_text::EndTitle) != vbYes) return;
    gzUnloadAll();
    ScreenRegistry::instance().unload(this);
}

// Replaces the text with what gsDelCrLf returns for it, only when that differs. setText fires
// textChanged again, and the second run finds nothing left to change, which ends the loop.
void FrmName::txtNew_Change() {
    const QString text = txtNew->text();
    const QString cleaned = gsDelCrLf(text);
    if (cleaned != text) txtNew->setText(cleaned);
}

void FrmName::formActivate() {
    music_.activated();
    // Focus goes to the list when it is enabled, else to the name box. When both are disabled it
    // stays where mzCtlLock put it, on END.
    switch (nameActivationFocus(cbxName->isEnabled(), txtNew->isEnabled())) {
        case NameFocus::List:
            cbxName->setFocus();
            break;
        case NameFocus::NewName:
            txtNew->setFocus();
            break;
        case NameFocus::EndButton:
            break;
    }
}

void FrmName::formDeactivate() {
    music_.deactivated();
    // Effects still playing are stopped when another screen takes over.
    gzStopSounds(mcolSE);
}

// Static, so it can be called before any FrmName exists.
void FrmName::prefetchBackground() {
    prefetchScreenArtwork(Background);
}

void FrmName::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The window title serves as the caption of the drawn fallback when no artwork image is found.
    paintScreenArtwork(p, rect(), Background, windowTitle());
}

}  // namespace quenor
