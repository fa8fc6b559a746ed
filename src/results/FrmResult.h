#pragma once

#include "core/ui/Screen.h"

#include <QString>

class QLabel;

namespace quenor {

// The result of the newest run and the user's history of runs.
class FrmResult : public Screen {
    Q_OBJECT
public:
    FrmResult();

    // The screen that Back returns to: "Menu" (the menu) or "Name" (the user
    // screen). Set by the screen that shows the result.
    QLabel* lblFlgForm() const { return lblFlgForm_; }
    void setFlgForm(const QString& form);
    QString flgForm() const;

    // The shown user's name (the send screen needs it).
    QLabel* lblName() const { return lblName_; }
    QString userName() const;

private:
    QLabel* lblFlgForm_ = nullptr;
    QLabel* lblName_ = nullptr;
};

}  // namespace quenor
