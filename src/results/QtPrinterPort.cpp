/*
 * Prints through Qt. The printer is made on first use, the first drawPicture begins a painter on
 * it, and endDoc ends that painter to finish the job. choosePrinter ends any open painter before
 * the chooser runs, so a job goes choose, page size, draw, end.
 */
#include "results/QtPrinterPort.h"

#include "core/AppError.h"

#include <QPageLayout>
#include <QPrintDialog>

namespace quenor {

namespace {
AppError printerError(const QString& text) {
    return AppError(err::PrinterFailure, text);
}
}  // namespace

QtPrinterPort::QtPrinterPort(Chooser chooser) : chooser_(std::move(chooser)) {
    // An empty chooser falls back to the print dialog.
    if (!chooser_) chooser_ = &QtPrinterPort::showPrintDialog;
}

QtPrinterPort::~QtPrinterPort() {
    // Ends a job that was begun but not finished.
    if (painter_ && painter_->isActive()) painter_->end();
}

bool QtPrinterPort::showPrintDialog(QPrinter& printer, QWidget* owner) {
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    return dialog.exec() == QDialog::Accepted;
}

QPrinter& QtPrinterPort::printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Positions count from the page's corner, not from the printable area.
        printer_->setFullPage(true);
    }
    return *printer_;
}

bool QtPrinterPort::choosePrinter(QWidget* owner) {
    if (painter_ && painter_->isActive()) painter_->end();
    painter_.reset();
    return chooser_(printer(), owner);
}

QSizeF QtPrinterPort::pageSizeTwips() {
    const QRectF page = printer().pageLayout().fullRect(QPageLayout::Point);
    if (page.isEmpty()) throw printerError(QStringLiteral("プリンターの用紙サイズを取得できません。"));
    // For example, a 612×792-point page gives 12240×15840 twips.
    return page.size() * 20.0;  // 20 twips to the point
}

void QtPrinterPort::drawPicture(const QImage& picture, QPointF topLeftTwips) {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(&printer())) {
            painter_.reset();
            throw printerError(QStringLiteral("プリンターに印刷できません。"));
        }
    }
    // The position goes from twips to printer dots, and the picture's pixels go to twips by
    // TwipsPerPixel and then to dots, so its printed size does not depend on the printer's
    // resolution.
    const double dotsPerTwip = printer().resolution() / TwipsPerInch;
    const QRectF target(topLeftTwips * dotsPerTwip,
                        QSizeF(picture.width(), picture.height()) * TwipsPerPixel * dotsPerTwip);
    painter_->drawImage(target, picture);
}

void QtPrinterPort::endDoc() {
    // With no painter, or no active one, nothing was drawn and there is no page to finish. The
    // painter is reset on every path, so the next job begins a new one.
    if (!painter_ || !painter_->isActive()) {
        painter_.reset();
        throw printerError(QStringLiteral("印刷するページがありません。"));
    }
    const bool ok = painter_->end();
    painter_.reset();
    if (!ok) throw printerError(QStringLiteral("印刷を終了できません。"));
}

}  // namespace quenor
