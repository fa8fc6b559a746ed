#pragma once

#include "core/ui/Screen.h"

class QPushButton;

namespace quenor {

// The home-position help picture, shown modally over the typing screen.
class FrmHelp : public Screen {
    Q_OBJECT
public:
    FrmHelp();
    QPushButton* cmdBack() const { return cmdBack_; }

protected:
    bool formLoad() override;
    void paintEvent(QPaintEvent* e) override;

private:
    void cmdBack_Click();

    QPushButton* cmdBack_;
    QImage picture_;
};

}  // namespace quenor
