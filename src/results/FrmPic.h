#pragma once

#include "core/ui/Screen.h"

#include <QString>

#include <array>
#include <optional>

class QLabel;

namespace quenor {

class PictureBox;
class SheetLayout;

// The printable result sheet: a layout that is never shown, filled from the
// result screen and rendered into one picture.
class FrmPic : public Screen {
    Q_OBJECT
public:
    FrmPic();

    // A value label of the sheet by its name ("lblWrdOK").
    QLabel* sheetLabel(const QString& name) const;
    // 0 Perfect!!, 1 Timeout!
    void showState(int onTop);
    int stateOnTop() const;
    // Shows the praise line with this text, or hides it.
    void setPraise(const std::optional<QString>& text);
    QLabel* lblGrate() const { return lblGrate_; }

    QWidget& picBase0() const;  // the layout
    PictureBox& picBase1() const { return *picBase1_; }

protected:
    bool formLoad() override;

private:
    SheetLayout* picBase0_ = nullptr;
    PictureBox* picBase1_ = nullptr;
    QLabel* lblGrate_ = nullptr;
};

// Which result-screen label fills which sheet label, in the order they are
// copied.
struct SheetField {
    const char* sheetLabel;
    const char* resultLabel;
};
extern const std::array<SheetField, 17> SheetFields;

}  // namespace quenor
