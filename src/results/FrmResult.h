#pragma once

#include "core/ui/Screen.h"
#include "results/ResultRules.h"
#include "results/RunStore.h"
#include "sound/ScreenMusic.h"
#include "sound/SoundSet.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QTimer;

namespace quenor {

class PictureButton;
class ArtPicture;
class UpDownControl;

// The result of the newest run and the user's history of runs, one run at a
// time, stepped in run-number order.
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

    // The value label of a field, and the Clear of the run on display.
    QLabel* valueLabel(ResultLabel label) const { return labels_[size_t(label)]; }
    const QString& msClear() const { return msClear_; }
    // The run on display, as read from the database (the printed sheet shows
    // the same); none while the screen shows no run.
    const std::optional<ShownRun>& shownRun() const { return shownRun_; }
    // The most missed keys of the run on display.
    QLabel* lblMissKeys() const { return lblMissKeys_; }
    // The state picture on top: 0 Perfect!, 1 Time Out, -1 none (No run).
    int imgStateOnTop() const;

    // The buttons and the up-down control (their clicks are the screen's
    // events).
    PictureButton* cmdPrint() const { return cmdPrint_; }
    PictureButton* cmdGraph() const { return cmdGraph_; }
    PictureButton* cmdSend() const { return cmdSend_; }
    PictureButton* cmdEnd() const { return cmdEnd_; }
    PictureButton* cmdCsv() const { return cmdCsv_; }

    // The standard save dialog of the CSV export: it offers the runs and the
    // per-key rows as two file types and returns the chosen path (empty when
    // cancelled) and whether the per-key rows were chosen. Tests put a
    // scripted answer in its place.
    struct CsvChoice {
        QString path;
        bool keyRows = false;
    };
    using CsvDialog = std::function<CsvChoice(QWidget* parent, const QString& suggestedPath)>;
    void setCsvDialog(CsvDialog dialog) { csvDialog_ = std::move(dialog); }
    UpDownControl* udcResultNum() const { return udcResultNum_; }

    // Renders the printed page of a run; the program gives it the hidden
    // sheet form. Throws AppError when the run cannot be printed.
    using SheetRenderer = std::function<QImage(const ShownRun&)>;
    void setSheetRenderer(SheetRenderer renderer) { sheetRenderer_ = std::move(renderer); }

protected:
    bool formLoad() override;
    void formUnload() override;
    void formActivate() override;
    void formDeactivate() override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void buildControls();
    QLabel* addValueLabel(ResultLabel label, const QRect& place, Qt::Alignment align, int fontPx);
    bool mbModDbOpen();
    bool mbGetResult(const std::function<std::optional<ShownRun>(RunStore&)>& read);
    void showRun(const ShownRun& run);
    void mzResultClear();
    void enterNoRunState(bool alsoGraphAndSend);
    void showState(int onTop);
    void udcResultNum_Change(bool up);
    void cmdEnd_Click();
    void cmdGraph_Click();
    void cmdSend_Click();
    void cmdPrint_Click();  // ResultPrint.cpp
    void cmdCsv_Click();

    QLabel* lblFlgForm_ = nullptr;
    QLabel* lblName_ = nullptr;
    QLabel* lblMissKeys_ = nullptr;
    std::array<QLabel*, ResultLabelCount> labels_{};
    std::array<ArtPicture*, 2> imgState_{};
    PictureButton* cmdPrint_ = nullptr;
    PictureButton* cmdGraph_ = nullptr;
    PictureButton* cmdSend_ = nullptr;
    PictureButton* cmdEnd_ = nullptr;
    PictureButton* cmdCsv_ = nullptr;
    CsvDialog csvDialog_;
    UpDownControl* udcResultNum_ = nullptr;
    ScreenMusic music_{this, QStringLiteral("BGM41.mid")};

    std::optional<RunStore> runs_;  // open while the screen is loaded
    SheetRenderer sheetRenderer_;
    std::optional<ShownRun> shownRun_;
    QString msClear_;
    SoundSet mcolSE;
    std::shared_ptr<clsMCI> mclsSE;
};

}  // namespace quenor
