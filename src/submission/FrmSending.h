#pragma once

#include "core/ui/Screen.h"

class QPushButton;

namespace quenor {

// The notice shown while the results are being sent, with a button that
// stops the sending. It is application-modal: while it is up the rest of the
// game takes no input.
class FrmSending : public Screen {
    Q_OBJECT
public:
    FrmSending();

    QPushButton* cmdCancel() const { return cmdCancel_; }
    // Times the notice has been painted (it must repaint while sending).
    int paintCount() const { return paintCount_; }

protected:
    bool formLoad() override;
    bool endsProgramWhenClosedByUser() const override { return false; }
    void paintEvent(QPaintEvent* e) override;

private:
    // Sizes and centres the notice.
    void placeNotice();

    QPushButton* cmdCancel_;
    int paintCount_ = 0;
};

}  // namespace quenor
