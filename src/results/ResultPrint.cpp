// Printing the run on display as a one-page result sheet.
#include "core/AppError.h"
#include "core/MessageBox.h"
#include "core/Platform.h"
#include "core/PrinterPort.h"
#include "results/FrmResult.h"

#include <QApplication>

#include <optional>

namespace quenor {

namespace {

// The page of the run on display.
QImage renderPage(const FrmResult::SheetRenderer& render, const std::optional<ShownRun>& run) {
    if (!run) throw AppError(err::OwnError, QStringLiteral("印刷する成績がありません。"));
    if (!render) throw AppError(err::OwnError, QStringLiteral("印刷用紙がありません。"));
    return render(*run);
}

// The page-handling steps: each may fail without stopping the others; the
// description of the last failure is returned.
std::optional<QString> printCentred(PrinterPort& printer, const QImage& picture) {
    std::optional<QString> lastError;
    float x = 0;
    float y = 0;
    try {
        const QSizeF page = printer.pageSizeTwips();
        x = float((page.width() - picture.width() * TwipsPerPixel) / 2);
        y = float((page.height() - picture.height() * TwipsPerPixel) / 2);
    } catch (const AppError& e) {
        lastError = e.description();
    }
    try {
        printer.drawPicture(picture, QPointF(x, y));
    } catch (const AppError& e) {
        lastError = e.description();
    }
    try {
        printer.endDoc();
    } catch (const AppError& e) {
        lastError = e.description();
    }
    return lastError;
}

}  // namespace

void FrmResult::cmdPrint_Click() {
    setEnabled(false);
    gzPlaySound(mcolSE, QStringLiteral("SE4Click.wav"), 0, SoundEffect);
    bool waitCursor = false;
    try {
        PrinterPort* printer = platform().printer;
        if (!printer) throw AppError(err::PrinterFailure, QStringLiteral("プリンターがありません。"));
        // Cancelling the printer dialog prints nothing.
        if (printer->choosePrinter(this)) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            waitCursor = true;
            const QImage page = renderPage(sheetRenderer_, shownRun_);
            if (const auto error = printCentred(*printer, page)) giMsgBox(*error);
        }
    } catch (const AppError&) {
        // Choosing the printer, filling or rendering the sheet failed:
        // nothing is printed and nothing is said.
    }
    if (waitCursor) QApplication::restoreOverrideCursor();
    setEnabled(true);
}

}  // namespace quenor
