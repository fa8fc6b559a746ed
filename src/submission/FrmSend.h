#pragma once

#include "core/ui/Screen.h"

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quenor {

class LinkLabel;
class cHttp;

// Sends the user's best cleared results to the ranking server with the
// user's ID and password on the ranking site.
class FrmSend : public Screen {
    Q_OBJECT
public:
    FrmSend();
    ~FrmSend() override;

    // The name the result screen shows, sent with the results.
    void setUserName(const QString& name) { userName_ = name; }

    QLineEdit* txtUserID() const { return txtUserID_; }
    QLineEdit* txtPassword() const { return txtPassword_; }
    QPushButton* cmdSend() const { return cmdSend_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    LinkLabel* lblLink(int index) const { return lblLink_[index]; }

protected:
    bool formLoad() override;
    bool endsProgramWhenClosedByUser() const override { return false; }

private:
    void mzInitForm();
    bool mbInputCheck();
    void cmdSendClick();
    void cmdCancelClick();
    // The name shown on the result screen.
    QString resultUserName() const;

    QLineEdit* txtUserID_;
    QLineEdit* txtPassword_;
    QPushButton* cmdSend_;
    QPushButton* cmdCancel_;
    LinkLabel* lblLink_[2];
    QLabel* label4_;
    QLabel* label5_;
    std::unique_ptr<cHttp> client_;
    std::optional<QString> userName_;
};

}  // namespace quenor
