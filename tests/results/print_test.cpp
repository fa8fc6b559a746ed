/*
 * Tests printing the result sheet from the result screen. Pressing cmdPrint fills frmPic from the
 * run on display, draws it through platform().printer and unloads frmPic again. RecordingPrinter
 * implements PrinterPort by counting dialogs and finished documents and keeping the last picture
 * and its position; each flag makes one step throw AppError. PrintTest stores a run in a temporary
 * program folder and opens frmResult for user 1. The tests then check the sheet's labels, its
 * centring on the page, the praise line (found by counting its grey pixels), and the state left
 * after cancelling or after failing steps. The last test prints a real PDF through QtPrinterPort
 * and renders it with pdftoppm.
 */
#include "ResultFixture.h"
#include "app/Main.h"
#include "core/AppError.h"
#include "core/GlobalState.h"
#include "core/ui/PictureBox.h"
#include "core/ui/PictureButton.h"
#include "core/ui/ScreenRegistry.h"
#include "results/FrmPic.h"
#include "results/FrmResult.h"
#include "results/QtPrinterPort.h"
#include "results/ResultWidgets.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPageSize>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// A printer that records the page it would print.
class RecordingPrinter : public PrinterPort {
public:
    // The dialog is counted before it may throw, so a failed dialog still shows in dialogs.
    // Returning accept = false makes the dialog read as cancelled.
    bool choosePrinter(QWidget*) override {
        ++dialogs;
        if (dialogFails) throw AppError(32755, QStringLiteral("dialog failed"));
        return accept;
    }
    // The size is in twips, 1440 per inch, so the default 12240 × 15840 is an 8.5 × 11 inch page.
    QSizeF pageSizeTwips() override {
        if (pageFails) throw AppError(482, QStringLiteral("no page size"));
        return page;
    }
    // Only the last picture and its top-left corner are kept; a later draw overwrites them.
    void drawPicture(const QImage& picture, QPointF topLeft) override {
        if (drawFails) throw AppError(482, QStringLiteral("draw failed"));
        drawn = picture;
        at = topLeft;
    }
    void endDoc() override {
        if (endFails) throw AppError(482, QStringLiteral("end failed"));
        // Only an endDoc that does not throw counts as a printed document.
        ++documents;
    }

    bool accept = true;
    bool dialogFails = false, pageFails = false, drawFails = false, endFails = false;
    QSizeF page{12240, 15840};  // Letter
    int dialogs = 0;
    int documents = 0;
    QImage drawn;
    QPointF at;
};

// With the fixture's other defaults this run has 120 characters, so a "Time Out" run shows its
// count as 120(87) and a cleared one as 120.
test::StoredRun runWith(const char* clear, double wordAccuracy) {
    test::StoredRun run;
    run.clear = QString::fromLatin1(clear);
    run.correctWord = wordAccuracy;
    run.typedChar = 87;
    return run;
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is a singleton, so it is reset and its screens defined again; otherwise
        // screens from an earlier test would remain. Sound is switched on so the click sound is
        // recorded by the fake audio.
        screens.reset();
        defineScreens();
        giUserID = 1;
        gbSoundDevice = true;
        gbSeOn = true;
        platform().printer = &printer;
    }
    void TearDown() override {
        // Sending the posted DeferredDelete events destroys screens that were unloaded during the
        // test before the next test starts.
        screens.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FrmResult* openWith(const test::StoredRun& run) {
        // The run is stored before frmResult is loaded, because the screen reads the user's newest
        // run when it opens.
        Connection::open().execute(test::insertRunSql(run));
        auto* r = screens.form<FrmResult>(QStringLiteral("frmResult"));
        r->show();
        r->setFlgForm(QStringLiteral("Menu"));
        return r;
    }
    // Counts pixels of the praise line's grey in its band of a sheet image.
    static int praiseGreyPixels(const QImage& sheet, double scale = 1.0, QPoint offset = {}) {
        int count = 0;
        // The band is 562 × 33 pixels at (35, 741) of the sheet. scale and offset move the same
        // band onto a rendered page. A pixel counts when each channel lies within 24 of 0x80, and
        // more than 200 such pixels is read as "praise line drawn".
        const QRect band(int(35 * scale) + offset.x(), int(741 * scale) + offset.y(), int(562 * scale),
                         int(33 * scale));
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x) {
                const QColor c = sheet.pixelColor(x, y);
                if (qAbs(c.red() - 0x80) < 24 && qAbs(c.green() - 0x80) < 24 && qAbs(c.blue() - 0x80) < 24) ++count;
            }
        return count;
    }

    // Declared before fake, because members are built in declaration order and fake needs the
    // folder's path.
    test::TempProgramFolder folder{{test::insertUserSql(1, QStringLiteral("たろう"))}};
    test::FakePlatform fake{folder.path()};
    RecordingPrinter printer;
    ScreenRegistry& screens = ScreenRegistry::instance();
};

TEST_F(PrintTest, TheSheetShowsTheRunOnDisplayAndIsPrintedCentredAtItsOwnSize) {
    FrmResult* r = openWith(runWith("clear", 100));
    QTest::mouseClick(r->cmdPrint(), Qt::LeftButton);
    EXPECT_EQ(printer.dialogs, 1);
    EXPECT_EQ(printer.documents, 1);
    ASSERT_EQ(printer.drawn.size(), QSize(624, 886));
    // Worked centring: the 624 × 886 pixel sheet is 9360 × 13290 twips at 15 twips per pixel. The
    // expected origin is therefore x = (12240 − 9360) / 2 = 1440 and y = (15840 − 13290) / 2 =
    // 1275.
    EXPECT_DOUBLE_EQ(printer.at.x(), (12240 - 9360) / 2.0);
    EXPECT_DOUBLE_EQ(printer.at.y(), (15840 - 13290) / 2.0);
    EXPECT_EQ(screens.find(QStringLiteral("frmPic")), nullptr);  // unloaded again
    EXPECT_TRUE(r->isEnabled());
    EXPECT_EQ(fake.audio.callsNamed().count(QStringLiteral("play SE4Click.wav")), 1);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_GT(praiseGreyPixels(printer.drawn), 200);
    // Every value of the sheet is the one the screen shows.
    auto* sheet = screens.form<FrmPic>(QStringLiteral("frmPic"));
    QTest::mouseClick(r->cmdPrint(), Qt::LeftButton);
    for (const SheetField& f : SheetFields) {
        SCOPED_TRACE(f.sheetLabel);
        // The label must not be empty, so two empty texts cannot pass as equal.
        EXPECT_FALSE(r->valueLabel(f.shows)->text().isEmpty());
        EXPECT_EQ(sheet->sheetLabel(QString::fromLatin1(f.sheetLabel))->text(), r->valueLabel(f.shows)->text());
    }
}

TEST_F(PrintTest, AfterAStepTheSheetShowsTheRunSteppedTo) {
    // Run 1 timed out and run 2 is the newest. One Down step shows run 1, so the sheet must show
    // 120(87), state picture 1 and no praise line.
    test::StoredRun older = runWith("Time Out", 80);
    older.kaisu = 1;
    Connection::open().execute(test::insertRunSql(older));
    test::StoredRun newer = runWith("clear", 100);
    newer.kaisu = 2;
    FrmResult* r = openWith(newer);
    QTest::keyClick(r, Qt::Key_Down);
    ASSERT_EQ(r->valueLabel(ResultLabel::lblNum)->text(), QStringLiteral("1"));
    auto* sheet = screens.form<FrmPic>(QStringLiteral("frmPic"));  // kept loaded to look at it
    QTest::mouseClick(r->cmdPrint(), Qt::LeftButton);
    EXPECT_EQ(sheet->sheetLabel(QStringLiteral("lblNum"))->text(), QStringLiteral("1"));
    EXPECT_EQ(sheet->sheetLabel(QStringLiteral("lblChrSum"))->text(), QStringLiteral("120(87)"));
    EXPECT_EQ(sheet->stateOnTop(), 1);
    EXPECT_TRUE(sheet->lblGrate()->isHidden());
}

TEST_F(PrintTest, TheSheetCarriesTheLabelsThePictureAndThePraiseLine) {
    struct Case {
        const char* clear;
        double accuracy;
        const char* praise;  // nullptr: hidden
        int state;
    };
    // The accuracies are those of the PraiseLine rule test. 95.5 is praised as 95, 95.4 and 95.0
    // are not praised, 96.5 is praised as 96, and a timed-out run is never praised.
    const Case cases[] = {
        {"clear", 100.0, "単語正解率 100%  大変良く出来ました。", 0},
        {"clear", 95.5, "単語正解率 95%  大変良く出来ました。", 0},
        {"clear", 95.4, nullptr, 0},
        {"clear", 95.0, nullptr, 0},
        {"clear", 96.5, "単語正解率 96%  大変良く出来ました。", 0},
        {"Time Out", 100.0, nullptr, 1},
    };
    int kaisu = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clear) + " " + std::to_string(c.accuracy));
        test::StoredRun run = runWith(c.clear, c.accuracy);
        // Each run gets a higher number so it becomes the newest, the one frmResult opens on.
        run.kaisu = ++kaisu;
        FrmResult* r = openWith(run);
        auto* sheet = screens.form<FrmPic>(QStringLiteral("frmPic"));  // kept loaded to look at it
        QTest::mouseClick(r->cmdPrint(), Qt::LeftButton);
        ASSERT_EQ(screens.find(QStringLiteral("frmPic")), nullptr);
        EXPECT_EQ(sheet->sheetLabel(QStringLiteral("lblWrdOK"))->text(),
                  r->valueLabel(ResultLabel::lblCorrectWord)->text());
        EXPECT_EQ(sheet->sheetLabel(QStringLiteral("lblChrSum"))->text(),
                  QString::fromLatin1(c.state == 1 ? "120(87)" : "120"));
        EXPECT_EQ(sheet->sheetLabel(QStringLiteral("lblTotal"))->text(), QStringLiteral("00:00:35"));
        EXPECT_EQ(sheet->sheetLabel(QStringLiteral("lblDate"))->text(), QStringLiteral("2026/12/12"));
        EXPECT_EQ(sheet->stateOnTop(), c.state);
        EXPECT_EQ(!sheet->lblGrate()->isHidden(), c.praise != nullptr);
        if (c.praise) {
            EXPECT_EQ(sheet->lblGrate()->text(), QString::fromUtf8(c.praise));
        }
        // The printed picture must show the praise grey exactly when the praise line is shown.
        EXPECT_EQ(praiseGreyPixels(printer.drawn) > 200, c.praise != nullptr);
        // The kept sheet is destroyed and frmResult unloaded, so the next openWith loads a fresh
        // screen that reads the next run.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        screens.unload(r);
    }
}

// Whether a label shows its whole text: there is ink, and none of it on the
// box's first or last column (a clipped text runs over the edge).
::testing::AssertionResult drawnInFull(QLabel* label) {
    // Ink is a pixel darker than grey 110 and at least half opaque. Any ink on the first or last
    // column fails at once; no ink at all also fails.
    const QImage shot = label->grab().toImage();
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            if (qGray(shot.pixel(x, y)) >= 110 || qAlpha(shot.pixel(x, y)) < 128) continue;
            ++ink;
            if (x == 0 || x == shot.width() - 1)
                return ::testing::AssertionFailure() << label->objectName().toStdString() << " \""
                                                     << label->text().toStdString() << "\" is clipped at x " << x;
        }
    if (ink == 0) return ::testing::AssertionFailure() << label->objectName().toStdString() << " shows nothing";
    return ::testing::AssertionSuccess();
}

TEST_F(PrintTest, NoNumberIsClippedOnTheSheetOrOnTheScreen) {
    // A five-digit run number and four-digit counts give the longest texts these labels are
    // checked with.
    test::StoredRun run = runWith("Time Out", 80);
    run.kaisu = 12345;
    run.sumChar = 1200;
    run.typedChar = 1187;
    FrmResult* r = openWith(run);
    auto* sheet = screens.form<FrmPic>(QStringLiteral("frmPic"));  // kept loaded to look at it
    QTest::mouseClick(r->cmdPrint(), Qt::LeftButton);
    ASSERT_EQ(sheet->sheetLabel(QStringLiteral("lblNum"))->text(), QStringLiteral("12345"));
    ASSERT_EQ(sheet->sheetLabel(QStringLiteral("lblChrSum"))->text(), QStringLiteral("1200(1187)"));
    for (const char* name : {"lblNum", "lblChrSum", "lblTotal", "lblYobn"})
        EXPECT_TRUE(drawnInFull(sheet->sheetLabel(QString::fromLatin1(name))));
    for (ResultLabel l : {ResultLabel::lblNum, ResultLabel::lblSumChar, ResultLabel::lblSumTime})
        EXPECT_TRUE(drawnInFull(r->valueLabel(l)));
    // A number that fits keeps its size.
    auto* total = qobject_cast<FitLabel*>(sheet->sheetLabel(QStringLiteral("lblTotal")));
    ASSERT_NE(total, nullptr);
    // FitLabel keeps its own font when the text already fits, so fittedFont only shrinks for long
    // texts.
    EXPECT_EQ(total->fittedFont(), total->font());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PrintTest, CancellingTheDialogPrintsNothing) {
    // Cancelling must leave no document, no drawing and no message, must re-enable the screen and
    // must unload frmPic.
    printer.accept = false;
    FrmResult* r = openWith(runWith("clear", 100));
    QTest::mouseClick(r->cmdPrint(), Qt::LeftButton);
    EXPECT_EQ(printer.documents, 0);
    EXPECT_TRUE(printer.drawn.isNull());
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_TRUE(r->isEnabled());
    EXPECT_EQ(screens.find(QStringLiteral("frmPic")), nullptr);
}

TEST_F(PrintTest, ADialogErrorEndsThePrintSilently) {
    // When the dialog throws, printing ends with no message box, the screen enabled again and no
    // override cursor left behind.
    printer.dialogFails = true;
    FrmResult* r = openWith(runWith("clear", 100));
    QTest::mouseClick(r->cmdPrint(), Qt::LeftButton);
    EXPECT_EQ(printer.documents, 0);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_TRUE(r->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PrintTest, PageErrorsDoNotStopTheOtherStepsAndTheLastOneIsShownAsItIs) {
    // The page size and endDoc both throw. The picture is still drawn, at (0, 0) with no page to
    // centre on, and only one message is shown: the end error's text, unchanged.
    printer.pageFails = true;
    printer.endFails = true;
    FrmResult* r = openWith(runWith("clear", 100));
    QTest::mouseClick(r->cmdPrint(), Qt::LeftButton);
    EXPECT_EQ(printer.at, QPointF(0, 0));  // drawn although the page size failed
    EXPECT_FALSE(printer.drawn.isNull());
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].prompt, QStringLiteral("end failed"));
    EXPECT_EQ(screens.find(QStringLiteral("frmPic")), nullptr);
    EXPECT_TRUE(r->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Renders page 1 of a PDF at 96 dpi with pdftoppm.
QImage renderPdf(const QString& pdf, const QString& dir) {
    // pdftoppm writes page 1 at 96 dpi to dir/page.png. A timeout after 30 s or a non-zero exit
    // code gives a null image.
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, dir + QStringLiteral("/page")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QImage(dir + QStringLiteral("/page.png"));
}

TEST_F(PrintTest, APdfOfAClearedPerfectRunShowsTheSheetCentredWithItsPraiseLine) {
    // The test is skipped where pdftoppm is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "pdftoppm missing";
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("sheet.pdf"));
    // The callback sets the printer to write an A4 PDF file and returns true, so the print goes
    // ahead as if the dialog was accepted.
    QtPrinterPort pdfPrinter([&](QPrinter& p, QWidget*) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    platform().printer = &pdfPrinter;
    FrmResult* r = openWith(runWith("clear", 100));
    QTest::mouseClick(r->cmdPrint(), Qt::LeftButton);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    ASSERT_TRUE(QFile::exists(pdf));
    const QImage page = renderPdf(pdf, out.path());
    ASSERT_FALSE(page.isNull());
    // A4 is 210 × 297 mm, which is about 794 × 1123 pixels at 96 dpi.
    EXPECT_EQ(page.size(), QSize(794, 1123));  // A4 at 96 dpi
    // The sheet (624 × 886 at 96 dpi) lies in the middle of the page.
    const QPoint offset((page.width() - 624) / 2, (page.height() - 886) / 2);
    EXPECT_GT(praiseGreyPixels(page, 1.0, offset), 200);
    // The point is taken halfway into the left margin (x = 42), at the page's mid height.
    EXPECT_EQ(page.pixelColor(offset.x() / 2, page.height() / 2), QColor(Qt::white));  // margin left of the sheet
}

}  // namespace
