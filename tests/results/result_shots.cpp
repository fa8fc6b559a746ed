// Screenshots of the result screens for review: result_shots <out folder>,
// run under xvfb-run. Not a test.
#include "ResultFixture.h"
#include "app/Main.h"
#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/ui/PictureButton.h"
#include "core/ui/ScreenRegistry.h"
#include "results/FrmGraph.h"
#include "results/FrmResult.h"
#include "results/QtPrinterPort.h"

#include <QApplication>
#include <QPageSize>
#include <QScreen>
#include <QTest>

using namespace quenor;

namespace {
// Waits 300 ms so pending events, including repaints, run first, then grabs window 0, the whole
// screen, and saves it under the given file name.
void shot(const QString& file) {
    QTest::qWait(300);
    QApplication::primaryScreen()->grabWindow(0).save(file);
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QStringList sql{test::insertUserSql(1, QStringLiteral("たろう"))};
    const char* modes[] = {"ﾗﾝﾀﾞﾑ", "単語", "文章"};
    // Builds 180 runs for user 1. The mode cycles with n % 3, so there are 60 runs of each mode;
    // for example n = 1 gives 単語, level 8 and wpm 15 + 13 + 0 = 28. The other values vary the same
    // fixed way, so every run of this program draws the same graphs.
    for (int n = 1; n <= 180; ++n) {
        test::StoredRun run;
        run.kaisu = n;
        run.mode = QString::fromUtf8(modes[n % 3]);
        run.level = (n * 7) % 10 + 1;
        run.wpm = 15 + (n * 13) % 60 + n / 6;
        run.correctWord = 70 + (n * 11) % 31;
        run.cps = 1.5 + ((n * 17) % 50) / 10.0;
        run.correctChar = 80 + (n * 3) % 21;
        // Only run 179 is a Time Out run. Run 180 is the newest, which the result screen opens on,
        // and it has 100 word accuracy.
        if (n == 179) {
            run.clear = QStringLiteral("Time Out");
            run.typedChar = 87;
            run.typedWord = 17;
        }
        if (n == 180) {
            run.correctWord = 100;
            run.level = 4;
        }
        sql << test::insertRunSql(run);
    }
    test::TempProgramFolder folder(sql, true);
    test::FakePlatform fake(folder.path());
    // The callback sets the printer to PDF output in A4, written to sheet.pdf in the output
    // folder, and returns true.
    QtPrinterPort printer([&](QPrinter& p, QWidget*) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out + QStringLiteral("/sheet.pdf"));
        p.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    platform().printer = &printer;
    defineScreens();
    giUserID = 1;
    auto& screens = ScreenRegistry::instance();
    auto* r = screens.form<FrmResult>(QStringLiteral("frmResult"));
    r->show();
    r->setFlgForm(QStringLiteral("Menu"));
    shot(out + QStringLiteral("/result_clear.png"));
    // Printing writes sheet.pdf. Down then moves to the earlier run 179, the Time Out run, for the
    // next shot, and Up returns to run 180.
    r->cmdPrint()->click();
    QTest::keyClick(r, Qt::Key_Down);
    shot(out + QStringLiteral("/result_timeout.png"));
    QTest::keyClick(r, Qt::Key_Up);
    // 60 runs of each mode: graphs of every mode.
    r->cmdGraph()->click();
    // The cast assumes the Graph click has loaded frmGraph.
    auto* g = static_cast<FrmGraph*>(screens.find(QStringLiteral("frmGraph")));
    for (int m = 1; m <= 3; ++m) {
        QTest::mouseClick(g->xShGraphMode(m), Qt::LeftButton);
        shot(out + QStringLiteral("/graph_mode%1.png").arg(m));
    }
    // Selects graph item 3 while mode 3 is still selected; this shot is saved as the cps graph.
    QTest::mouseClick(g->xShGraphItem(3), Qt::LeftButton);
    shot(out + QStringLiteral("/graph_mode3_cps.png"));
    // Clears the registry's screens before the QApplication on the stack is destroyed.
    screens.reset();
    return 0;
}
