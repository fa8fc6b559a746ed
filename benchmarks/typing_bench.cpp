// Speed of the typing screen: one key judged, recoloured and repainted, and
// storing a result into a table that already holds 10 000 runs.
#include "app/Main.h"
#include "core/Database.h"
#include "core/GlobalState.h"
#include "core/ui/ScreenRegistry.h"
#include "support/FakePorts.h"
#include "typing/FrmType.h"
#include "typing/TypPictures.h"
#include "typing/TypeRecord.h"
#include "typing/TypeTextView.h"

#include "KeyTiming.h"
#include "StoredResult.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace quenor;

namespace {

// A problem of 600 characters in words of 1 to 8 letters, laid out by a
// simple 54-column word wrap.
QString benchProblem() {
    QString text;
    const QString letters = QStringLiteral("asdfghjklqwertyuiopzxcvbnm");
    int i = 0;
    while (text.size() < 600) {
        const int len = 1 + (i * 7) % 8;
        for (int k = 0; k < len; ++k) text += letters.at((i * 5 + k * 3) % letters.size());
        text += u' ';
        ++i;
    }
    return text.trimmed();
}

// Counts the paint events of the text window (one per key; each paints only
// the cells the key changed, or the whole window when it scrolls).
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }
    int count = 0;
};

// 10 000 keys typed into the shown typing screen, one in ten wrong; each key
// is timed from the judging to the end of the synchronous repaints of the
// text window, the keyboard and the pictures.
void BM_OneKeyJudgedRecolouredRepainted(benchmark::State& state) {
    test::TempProgramFolder folder{{}, true};
    test::ensureTypPictures(folder);
    test::FakePlatform fake(folder.path());
    auto& screens = ScreenRegistry::instance();
    screens.reset();
    defineScreens();
    giUserID = 1;
    giLevel = 1;
    giMondai = MondaiLesson;  // nothing stored at each clear
    const QString problem = benchProblem();
    auto* type = screens.form<FrmType>(QStringLiteral("frmType"));
    ProblemSource s;
    s.fetch = [&](QString& text) {
        text = problem;
        return true;
    };
    s.limit = [](qint16, qint16&) { return true; };
    s.layout = bench::wrap54;
    s.wordCount = [](const QString&) { return qint16(100); };
    type->setProblemSource(s);
    type->FormIni();
    if (!QTest::qWaitForWindowExposed(type)) state.SkipWithError("not exposed");

    PaintCounter paints;
    type->picRtc1()->installEventFilter(&paints);
    bench::KeySamples samples(10000);
    // The keys that leave the window where it was: a scroll repaints the whole
    // window, any other key only the cells and keys it changed.
    bench::KeySamples inPlace(10000);
    for (auto _ : state) {
        samples.clear();
        inPlace.clear();
        int n = 0;
        while (samples.size() < 10000) {
            TypeRun& run = type->run();
            if (!run.mbReady && !run.mbRunning) {  // shown again after each clear
                type->FormIni();
                if (!QTest::qWaitForWindowExposed(type)) state.SkipWithError("not exposed");
                QApplication::processEvents();
            }
            const QChar expected = run.msMondai.at(run.miPos - 1);
            const QChar key = (++n % 10 == 0) ? QChar(u'#') : expected;
            fake.keyClock.ms += 150;
            // The key that clears the run also ends it (menu, pauses): not a key's cost.
            const qint16 top = run.rtc.miDispTop();
            const bench::KeyTime t = bench::timeKey([&] { run.Form_KeyPress(key); });
            if (!run.mbRunning) continue;
            samples.add(t);
            if (run.rtc.miDispTop() == top) inPlace.add(t);
        }
    }
    state.counters["text_paints"] = double(paints.count);
    samples.report(state);
    inPlace.report(state, "in_place_");
    screens.reset();
}
BENCHMARK(BM_OneKeyJudgedRecolouredRepainted)->Iterations(1)->Unit(benchmark::kMillisecond);

// mbResultSet (run number + insert) with 10 000 rows in T30_成績, 10 000 of
// them the same user's.
void BM_StoreAResultBeside10000Runs(benchmark::State& state) {
    // The 10 000 runs are written in the folder's creating transaction.
    test::TempProgramFolder folder{
        {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                        "INSERT INTO T30_成績 (回数, UserID, 日付, Clear, Score) "
                        "SELECT i, 1, '2026-01-01', 'clear', i % 700 FROM n")}};
    test::FakePlatform fake(folder.path());
    const RunFacts facts = bench::storedRunFacts();
    for (auto _ : state) {
        typResult r = bench::storedResult();
        r.速いKey = QStringLiteral("\"");
        r.遅いKey = QStringLiteral(" ");
        if (!mbResultSet(r, facts)) state.SkipWithError("store failed");
        benchmark::DoNotOptimize(r.Score);
    }
}
BENCHMARK(BM_StoreAResultBeside10000Runs)->Unit(benchmark::kMillisecond);

// The run-number read alone (the user's 10 000 runs, the last one taken).
void BM_RunNumberBeside10000Runs(benchmark::State& state) {
    test::TempProgramFolder folder{
        {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                        "INSERT INTO T30_成績 (回数, UserID, 日付, Clear, Score) "
                        "SELECT i, 1, '2026-01-01', 'clear', i % 700 FROM n")}};
    test::FakePlatform fake(folder.path());
    for (auto _ : state) {
        qint16 n = 0;
        if (!mbGetExecNumber(1, n)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_RunNumberBeside10000Runs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
