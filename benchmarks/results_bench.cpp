// Opening the graph screen and stepping the history with 10 000 stored runs.
#include "ResultFixture.h"
#include "app/Main.h"
#include "core/GlobalState.h"
#include "core/ui/ScreenRegistry.h"
#include "results/FrmGraph.h"
#include "results/FrmResult.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace quenor;

namespace {

// Number of run rows that manyRuns inserts for the one stored user.
constexpr int Runs = 10000;

// Builds the SQL for the test database: one user row with ID 1, then Runs run rows numbered 1 to
// Runs. The mode cycles through the three strings by n % 3, the level runs 1 to 10 as n % 10 + 1
// (n = 19 gives 10), and wpm runs 20 to 79 as 20 + n % 60.
QStringList manyRuns() {
    QStringList sql{test::insertUserSql(1, QStringLiteral("たろう"))};
    const char* modes[] = {"ﾗﾝﾀﾞﾑ", "単語", "文章"};
    for (int n = 1; n <= Runs; ++n) {
        test::StoredRun run;
        run.kaisu = n;
        run.mode = QString::fromUtf8(modes[n % 3]);
        run.level = n % 10 + 1;
        run.wpm = 20 + n % 60;
        sql << test::insertRunSql(run);
    }
    return sql;
}

// Member order matters: folder is built from manyRuns() before fake, which is given folder.path().
// The constructor then rebuilds the screen registry and sets giUserID to 1, the user that manyRuns
// inserts.
struct World {
    test::TempProgramFolder folder{manyRuns()};
    test::FakePlatform fake{folder.path()};
    World() {
        ScreenRegistry::instance().reset();
        defineScreens();
        giUserID = 1;
    }
};

// A function-local static, so both benchmarks share one world, built on the first call and outside
// any timed loop, and the 10 000-row insert runs only once.
World& world() {
    static World w;
    return w;
}

void BM_OpenGraphScreenWith10000Runs(benchmark::State& state) {
    world();
    auto& screens = ScreenRegistry::instance();
    for (auto _ : state) {
        auto* graph = screens.form<FrmGraph>(QStringLiteral("frmGraph"));
        graph->setGraphMode(2);
        graph->FormIni();  // draws the twelve graphs, shows and repaints
        // Unloading the form and flushing the posted deferred deletions is paused out of the
        // timing. This way each iteration measures only the form being created and FormIni.
        state.PauseTiming();
        screens.unload(graph);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGraphScreenWith10000Runs)->Unit(benchmark::kMillisecond);

void BM_HistoryStepWith10000Runs(benchmark::State& state) {
    world();
    auto& screens = ScreenRegistry::instance();
    auto* result = screens.form<FrmResult>(QStringLiteral("frmResult"));
    result->show();
    // Alternates Down and Up, so that each timed iteration presses exactly one key.
    bool down = true;
    for (auto _ : state) {
        QTest::keyClick(result, down ? Qt::Key_Down : Qt::Key_Up);
        down = !down;
    }
    screens.unload(result);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_HistoryStepWith10000Runs)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt's offscreen platform and SDL's dummy audio driver let the benchmarks run without a
    // display or sound device.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Clears the registry while app still exists, since app is destroyed only when main returns.
    ScreenRegistry::instance().reset();
    return 0;
}
