/*
 * Runs the form where a user enters the ranking site's ID and password and sends their best
 * cleared results. The widgets sit at fixed positions, and each load fills two links to the
 * registration and password pages. Sending checks the boxes and the shown user name, hides the
 * form, shows a cancellable sending notice and runs gzSubmitBestResults with a fresh cHttp client.
 * SendScreens lets that run close the notice or open a refusal window. Afterwards the notice is
 * closed, the client released and the form unloaded.
 */
#include "submission/FrmSend.h"

#include "core/GlobalState.h"
#include "core/Lookup.h"
#include "core/MessageBox.h"
#include "core/SqlLiterals.h"
#include "core/UserName.h"
#include "core/Utilities.h"
#include "core/ui/Artwork.h"
#include "core/ui/Navigator.h"
#include "core/ui/PictureButton.h"
#include "core/ui/ScreenRegistry.h"
#include "submission/BestScore.h"
#include "submission/LinkLabel.h"
#include "submission/SubmissionFlow.h"
#include "submission/cHttp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace quenor {

namespace {

QLabel* makeLabel(QWidget* parent, const QString& text, QRect where, int px, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setFont(japaneseFont(px, bold));
    label->setStyleSheet(inkTextStyle());
    label->setGeometry(where);
    return label;
}

QLineEdit* makeBox(QWidget* parent, const char* name, QRect where) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(japaneseFont(15));
    box->setGeometry(where);
    return box;
}

PictureButton* makeButton(QWidget* parent, const char* name, const QString& face, const QString& caption,
                          ButtonRole role, QRect where) {
    auto* button = new PictureButton(face, caption, role, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(japaneseFont(16, true));
    button->setGeometry(where);
    return button;
}

// The sending notice and the refusal window around the submission.
class SendScreens : public SubmissionScreens {
public:
    // cursorBusy is the caller's flag, shared by reference, so the wait cursor is restored once
    // whether the notice is closed here or by cmdSendClick.
    explicit SendScreens(Screen& owner, bool& cursorBusy) : owner_(owner), cursorBusy_(cursorBusy) {}

    void closeSendingNotice() override {
        navigator().closeSendingNotice();
        // Restores the cursor only while the flag is set. Clearing the flag stops the caller from
        // popping the override cursor a second time.
        if (cursorBusy_) QApplication::restoreOverrideCursor();
        cursorBusy_ = false;
    }

    void showRefusal(const QString& message, const QString& link) override {
        // The send screen is handed to the navigator as the owner of the refusal window.
        navigator().openServerMessage(owner_, message, link);
    }

private:
    Screen& owner_;
    bool& cursorBusy_;
};

}  // namespace

FrmSend::FrmSend()
    : Screen(QStringLiteral("frmSend"), QStringLiteral("Quenor Typing"), QSize(485, 356),
             Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    makeLabel(this, QStringLiteral("ユーザーID"), QRect(40, 86, 110, 30), 15, true);
    makeLabel(this, QStringLiteral("パスワード"), QRect(40, 126, 110, 30), 15, true);
    txtUserID_ = makeBox(this, "txtUserID", QRect(150, 86, 290, 30));
    txtPassword_ = makeBox(this, "txtPassword", QRect(150, 126, 290, 30));
    txtPassword_->setEchoMode(QLineEdit::Password);
    txtPassword_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    cmdSend_ = makeButton(this, "cmdSend", QStringLiteral("btn_send"), QStringLiteral("いますぐ送る"), ButtonRole::Send,
                          QRect(110, 170, 140, 44));
    cmdCancel_ = makeButton(this, "cmdCancel", QStringLiteral("btn_cancel"), QStringLiteral("キャンセル"),
                            ButtonRole::Back, QRect(266, 172, 110, 40));
    label4_ = makeLabel(this, QStringLiteral("ユーザー登録されていない方は、先に登録してください。"),
                        QRect(24, 228, 440, 24), 13);
    label4_->setObjectName(QStringLiteral("Label4"));
    label5_ = makeLabel(this, QStringLiteral("パスワードを忘れた方は、パスワードを受け取ってください。"),
                        QRect(24, 288, 440, 24), 13);
    label5_->setObjectName(QStringLiteral("Label5"));
    for (int i = 0; i < 2; ++i) {
        lblLink_[i] = new LinkLabel(this);
        lblLink_[i]->setObjectName(QStringLiteral("lblLink%1").arg(i));
        // The first link sits under Label4 at y 252 and the second under Label5 at y 312.
        lblLink_[i]->setGeometry(QRect(40, i == 0 ? 252 : 312, 420, 24));
    }

    // Pasted line breaks never reach the boxes.
    for (QLineEdit* box : {txtUserID_, txtPassword_}) {
        connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
            const QString clean = gsDelCrLf(text);
            // setText fires textChanged again, but the cleaned text then compares equal, so the
            // handler runs at most twice per edit.
            if (clean != text) box->setText(clean);
        });
    }
    connect(cmdSend_, &QPushButton::clicked, this, &FrmSend::cmdSendClick);
    connect(cmdCancel_, &QPushButton::clicked, this, &FrmSend::cmdCancelClick);
    // As in a dialog: Enter sends (a focused button takes its own Enter
    // first), Esc cancels, whatever modifier they carry.
    setDefaultButton(cmdSend_, KeyModifiers::Any);
    setCancelButton(cmdCancel_, KeyModifiers::Any);
}

FrmSend::~FrmSend() = default;

// The links are rebuilt on every load from the server name and port stored at that moment, and the
// boxes are emptied.
bool FrmSend::formLoad() {
    gzCenterForm(*this);
    const QString host = rankingHost(msGetServerName(), miGetPortNo());
    lblLink_[0]->setText(registrationPageUrl(host));
    lblLink_[1]->setText(passwordReminderUrl(host));
    mzInitForm();
    return true;
}

void FrmSend::mzInitForm() {
    txtUserID_->clear();
    txtPassword_->clear();
}

bool FrmSend::mbInputCheck() {
    // The ID is checked first, so when both boxes are blank only the ID message shows and focus
    // lands in the ID box.
    if (gbIsBlank(txtUserID_->text())) {
        giMsgBox(sendtext::NoUserId, std::nullopt, sendtext::Title);
        txtUserID_->setFocus();
        return false;
    }
    if (gbIsBlank(txtPassword_->text())) {
        giMsgBox(sendtext::NoPassword, std::nullopt, sendtext::Title);
        txtPassword_->setFocus();
        return false;
    }
    return true;
}

QString FrmSend::resultUserName() const {
    // The name the result screen shows, handed over when it opened this one.
    if (userName_) return *userName_;
    // Opened without one: the current user's name, which is what that screen
    // shows.
    return userNameOf(giUserID);
}

void FrmSend::cmdSendClick() {
    // A fresh client replaces any left over from an earlier click, including one whose input check
    // then failed.
    client_ = std::make_unique<cHttp>();
    if (!mbInputCheck()) return;
    // The results are found by the shown user's name; without one (a failed
    // step through the history clears the result screen) nothing can be
    // sent, and saying 送信完了 would be false.
    if (gbIsBlank(resultUserName())) {
        giMsgBox(sendtext::NoUserName, msgkind::Warning, sendtext::Title);
        client_.reset();
        ScreenRegistry::instance().unload(this);
        return;
    }

    // This flag is true while the wait cursor is pushed; SendScreens clears it if it closes the
    // notice first.
    bool cursorBusy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString userId = txtUserID_->text();
    const QString password = txtPassword_->text();
    const QString userName = resultUserName();
    // The form is hidden, not unloaded, so client_ and this object stay alive through the
    // submission.
    hide();
    // The notice's own button stops the request that is running.
    cHttp* client = client_.get();
    navigator().showSendingNotice([client] { client->cancel(); });
    // Lets the notice appear before the blocking submission starts. Keys and clicks queued
    // meanwhile are left unhandled for now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    SendScreens screens(*this, cursorBusy);
    // Whatever happens inside the submission, the steps below then run in the same order.
    gzSubmitBestResults(*client_, userId, password, userName, screens);

    if (cursorBusy) QApplication::restoreOverrideCursor();
    // The notice closes before client_ is released, so its cancel button can no longer reach the
    // raw client pointer captured above.
    navigator().closeSendingNotice();
    client_.reset();
    ScreenRegistry::instance().unload(this);
}

void FrmSend::cmdCancelClick() {
    client_.reset();
    // Cancel drops any client and unloads the form without sending.
    ScreenRegistry::instance().unload(this);
}

}  // namespace quenor
