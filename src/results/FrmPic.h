#pragma once

#include "core/ui/Screen.h"
#include "results/ResultRules.h"

#include <QString>

#include <array>
#include <optional>

class QLabel;

namespace quenor {

class PictureBox;
class SheetLayout;
struct ShownRun;

// The printable result sheet: a layout that is never shown, filled from the
// result screen and rendered into one picture.
class FrmPic : public Screen {
    Q_OBJECT
public:
    FrmPic();

    // Fills the sheet with a run as the result screen shows it: the value
    // labels, the state picture and the praise line. Throws AppError when the
    // word accuracy is no number (nothing is printed then).
    void fill(const ShownRun& run);
    // Fills the sheet with `run` and renders it into one page picture.
    QImage renderPage(const ShownRun& run);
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

// Which value of the run on display fills which sheet label, in the order
// they are filled.
struct SheetField {
    const char* sheetLabel;
    ResultLabel shows;
};
extern const std::array<SheetField, 17> SheetFields;

}  // namespace quenor
