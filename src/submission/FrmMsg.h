/*
 * Declares the message screen: a plain-text message, a link label and an OK button, with an
 * accessor for each widget. Closing this screen does not end the program.
 */
#pragma once

#include "core/ui/Screen.h"

class QLabel;
class QPushButton;

namespace quenor {

class LinkLabel;

// A message with a clickable link (the ranking server's refusal).
class FrmMsg : public Screen {
    Q_OBJECT
public:
    FrmMsg();
    void initForm(const QString& vsMsg, const QString& vslink);

    QLabel* lblMsg() const { return lblMsg_; }
    LinkLabel* lblLink() const { return lblLink_; }
    QPushButton* cmdOK() const { return cmdOK_; }

protected:
    bool formLoad() override;
    bool endsProgramWhenClosedByUser() const override { return false; }
    void paintEvent(QPaintEvent* e) override;

private:
    // Resizes the window to fit the labels' current text.
    void fitToText();

    QLabel* lblMsg_;
    LinkLabel* lblLink_;
    QPushButton* cmdOK_;
};

}  // namespace quenor
