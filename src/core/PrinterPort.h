#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>

class QWidget;

namespace quenor {

// The printer the result sheet goes to: the printer dialog, the page, one
// picture drawn on it and the end of the document. Lengths are in twips
// (1/1440 inch). Every call but choosePrinter throws AppError on failure.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // The printer dialog (printer and its settings, including printing to a
    // PDF file). False when the user cancels it; throws when it fails.
    virtual bool choosePrinter(QWidget* owner) = 0;
    // The whole page of the chosen printer.
    virtual QSizeF pageSizeTwips() = 0;
    // Draws the picture at its own size (15 twips per pixel) with its top-left
    // corner at `topLeftTwips` from the page's corner.
    virtual void drawPicture(const QImage& picture, QPointF topLeftTwips) = 0;
    // Ends the document: the page goes to the printer.
    virtual void endDoc() = 0;
};

constexpr double TwipsPerPixel = 15.0;
constexpr double TwipsPerInch = 1440.0;

}  // namespace quenor
