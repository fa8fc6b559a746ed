#pragma once

#include "core/PrinterPort.h"

#include <QPainter>
#include <QPrinter>

#include <functional>
#include <memory>

namespace quenor {

// The printer through Qt: QPrintDialog to choose, QPrinter to print. The
// dialog's "print to file" writes a PDF.
class QtPrinterPort : public PrinterPort {
public:
    // How the printer is chosen; the default shows QPrintDialog. Tests pass
    // a chooser that sets a PDF file instead.
    using Chooser = std::function<bool(QPrinter&, QWidget*)>;
    explicit QtPrinterPort(Chooser chooser = {});
    ~QtPrinterPort() override;

    bool choosePrinter(QWidget* owner) override;
    QSizeF pageSizeTwips() override;
    void drawPicture(const QImage& picture, QPointF topLeftTwips) override;
    void endDoc() override;

    static bool showPrintDialog(QPrinter& printer, QWidget* owner);

private:
    QPrinter& printer();

    Chooser chooser_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
};

}  // namespace quenor
