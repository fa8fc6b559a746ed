/*
 * Builds the settings screen's four check boxes and two buttons, and fills the boxes from the
 * global flags on the first activation after each load. ENTRY stores the boxes, then copies them
 * into the globals only once storing succeeds. Without a sound device formLoad disables the three
 * sound boxes, mzChkSet then shows them unchecked, and the stored settings leave the sound part
 * out. Both buttons unload the screen.
 */
#include "screens/FrmCfg.h"

#include "core/AppError.h"
#include "core/GlobalState.h"
#include "core/MessageBox.h"
#include "core/SoundSettings.h"
#include "core/ui/Artwork.h"
#include "core/ui/PictureButton.h"
#include "core/ui/ScreenRegistry.h"
#include "screens/CfgRules.h"
#include "screens/ScreenWidgets.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace quenor {

namespace {

// Each setting is a check box plus a description label 40 pixels below it, both owned by the
// parent; only the box is returned.
QCheckBox* makeSetting(QWidget* parent, const char* objectName, const QString& caption, const QString& beside,
                       int top) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setFont(japaneseFont(22, true));
    box->setStyleSheet(
        paletteStyle(QStringLiteral("QCheckBox { color: {Ink}; } QCheckBox::indicator { width: 24px; height: 24px; }"
                                    "QCheckBox:focus { color: {Red}; }")));
    box->setGeometry(110, top, 300, 40);
    auto* label = new QLabel(beside, parent);
    label->setFont(japaneseFont(16));
    label->setStyleSheet(inkTextStyle());
    label->setGeometry(140, top + 40, 560, 28);
    return box;
}

}  // namespace

FrmCfg::FrmCfg()
    : Screen(QStringLiteral("frmCfg"), QStringLiteral("Config"), QSize(800, 600), Qt::Tool | Qt::FramelessWindowHint) {
    chkSEON =
        makeSetting(this, "chkSEON", QStringLiteral("Sound Effect ON"), QStringLiteral("キータッチの音がでます"), 112);
    chkBGMON = makeSetting(this, "chkBGMON", QStringLiteral("BGM ON"), QStringLiteral("ＢＧＭを流します"), 212);
    chkQModeON = makeSetting(this, "chkQModeON", QStringLiteral("Quenor Mode ON"),
                             QStringLiteral("クエノールの人が叱咤激励してくれます"), 312);
    chkRomajiFree = makeSetting(this, "chkRomajiFree", QStringLiteral("ローマ字の書き方を自由にする"),
                                QStringLiteral("shi / si、tsu / tu などどちらでも正解"), 412);
    // This longer caption needs a wider box than the default 300 pixels.
    chkRomajiFree->setFixedWidth(560);
    cmdOK = new PictureButton(QStringLiteral("btn_entry"), QStringLiteral("ENTRY"), ButtonRole::Go, this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(QRect(QPoint(476, 534), ButtonSize));
    cmdCancel = new PictureButton(QStringLiteral("btn_back"), QStringLiteral("Back▶"), ButtonRole::Back, this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(QRect(QPoint(630, 534), ButtonSize));
    // Tab moves down the boxes, then to ENTRY and Back.
    setTabOrder(chkSEON, chkBGMON);
    setTabOrder(chkBGMON, chkQModeON);
    setTabOrder(chkQModeON, chkRomajiFree);
    setTabOrder(chkRomajiFree, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &FrmCfg::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmCfg::cmdCancel_Click);
    // ENTRY is the default button and Back the cancel button. A focused
    // button takes Enter itself before it arrives here.
    setDefaultButton(cmdOK, KeyModifiers::NoneOrKeypad);
    setCancelButton(cmdCancel, KeyModifiers::NoneOrKeypad);
}

bool FrmCfg::formLoad() {
    gzCenterForm(*this);
    // Cleared on each load so that the next activation fills the boxes again.
    mbActivated = false;
    if (!gbSoundDevice) {
        // Without sound the settings cannot be changed: only Back is usable.
        chkSEON->setEnabled(false);
        chkBGMON->setEnabled(false);
        chkQModeON->setEnabled(false);
    }
    return true;
}

void FrmCfg::formActivate() {
    if (mbActivated) return;
    mzChkSet();
    mbActivated = true;
    // Focus goes to the first usable box; the free-romaji box is never disabled here, so it is the
    // fallback.
    chkSEON->isEnabled() ? chkSEON->setFocus() : chkRomajiFree->setFocus();
}

void FrmCfg::mzChkSet() {
    chkSEON->setChecked(checkValueFor(chkSEON->isEnabled(), gbSeOn) == 1);
    chkBGMON->setChecked(checkValueFor(chkBGMON->isEnabled(), gbBgmOn) == 1);
    chkQModeON->setChecked(checkValueFor(chkQModeON->isEnabled(), gbQModeOn) == 1);
    // Free romaji is never locked, so its flag is shown directly.
    chkRomajiFree->setChecked(gbRomajiFreeOn);
}

bool FrmCfg::mbSetKanriMST() {
    try {
        // Locked sound settings are not stored: they were never read.
        std::optional<SoundSettings> sound;
        if (gbSoundDevice) sound = SoundSettings{chkBGMON->isChecked(), chkSEON->isChecked(), chkQModeON->isChecked()};
        storeSettings(sound, chkRomajiFree->isChecked());
        return true;
    } catch (const AppError& e) {
        // A failure is reported and returns false, so cmdOK_Click leaves the globals unchanged.
        giMsgBox(errorTextB(formName(), QStringLiteral("mbSetKanriMST"), e.number(), e.description()));
        return false;
    }
}

void FrmCfg::cmdOK_Click() {
    if (mbSetKanriMST()) {
        if (gbSoundDevice) {
            // The globals change only after the store succeeded, and the sound flags only when
            // their boxes were usable.
            gbSeOn = flagFromCheck(chkSEON->isChecked() ? 1 : 0);
            gbBgmOn = flagFromCheck(chkBGMON->isChecked() ? 1 : 0);
            gbQModeOn = flagFromCheck(chkQModeON->isChecked() ? 1 : 0);
        }
        gbRomajiFreeOn = chkRomajiFree->isChecked();
    }
    // The screen unloads whether or not storing succeeded.
    ScreenRegistry::instance().unload(this);
}

void FrmCfg::cmdCancel_Click() {
    // Back unloads without storing or touching any flag.
    ScreenRegistry::instance().unload(this);
}

void FrmCfg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintScreenArtwork(p, rect(), QStringLiteral("bg_cfg"), QStringLiteral("効果音の設定"));
}

}  // namespace quenor
