// Opening the keyboard heat map of the graph screen over 10 000 runs that
// each stored per-key rows (30 key characters a run: 300 000 rows).
#include "ResultFixture.h"
#include "StoredResult.h"
#include "app/Main.h"
#include "core/GlobalState.h"
#include "core/ui/PictureButton.h"
#include "core/ui/ScreenRegistry.h"
#include "results/FrmGraph.h"
#include "results/KeyHeatView.h"
#include "typing/TypeRecord.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace quenor;

namespace {

constexpr int Runs = 10000;
const QString Keys = QStringLiteral("asdfghjkl;qwertyuiopzxcvbnm,. ");

QStringList manyRunsWithKeys() {
    QStringList sql{test::insertUserSql(1, QStringLiteral("たろう"))};
    for (int n = 1; n <= Runs; ++n) {
        test::StoredRun run;
        run.kaisu = n;
        sql << test::insertRunSql(run);
        QStringList values;
        for (int k = 0; k < Keys.size(); ++k)
            values << QStringLiteral("(1, %1, %1, '%2', %3, %4, %5, %6)")
                          .arg(n)
                          .arg(Keys.at(k))
                          .arg(5 + k % 7)
                          .arg((n + k) % 3)
                          .arg(1500 + 40 * k)
                          .arg(5 + k % 7);
        sql << QStringLiteral(
                   "INSERT INTO T31_キー成績 (UserID, 回数, 順番, キー, 出題数, ミス数, 間隔合計, 間隔数) VALUES ") +
                   values.join(u',');
    }
    return sql;
}

struct World {
    test::TempProgramFolder folder{manyRunsWithKeys(), true};
    test::FakePlatform fake{folder.path()};
    World() {
        ScreenRegistry::instance().reset();
        defineScreens();
        giUserID = 1;
    }
};

World& world() {
    static World w;
    return w;
}

// From the press of the key button to the painted map, for the last 10 runs
// (the map's first choice), the last 50 and all runs.
void BM_OpenKeyHeatMapWith10000Runs(benchmark::State& state) {
    world();
    auto& screens = ScreenRegistry::instance();
    auto* graph = screens.form<FrmGraph>(QStringLiteral("frmGraph"));
    graph->FormIni();
    graph->keyHeat()->setSpan(int(state.range(0)));
    for (auto _ : state) {
        graph->cmdKeys()->click();
        graph->keyHeat()->repaint();
        state.PauseTiming();
        if (!graph->keyViewShown()) state.SkipWithError("the heat map did not open");
        graph->cmdKeys()->click();  // back to the graphs
        state.ResumeTiming();
    }
    screens.unload(graph);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_OpenKeyHeatMapWith10000Runs)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The other side of the kept totals: storing one more run with its 30 key
// rows (each of which also adds to its key's total) beside the 10 000 runs.
void BM_StoreARunWith30KeysBeside10000Runs(benchmark::State& state) {
    world();
    KeyTally keys;
    for (int k = 0; k < Keys.size(); ++k) keys.add(Keys.at(k), {8, k % 3, 1500 + 40 * k, 7});
    const RunFacts facts = bench::storedRunFacts();
    for (auto _ : state) {
        typResult r = bench::storedResult();
        if (!mbResultSet(r, facts, &keys)) state.SkipWithError("store failed");
        benchmark::DoNotOptimize(r.Score);
    }
}
// Run numbers are 16 bits: a bounded number of runs keeps them in range.
BENCHMARK(BM_StoreARunWith30KeysBeside10000Runs)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ScreenRegistry::instance().reset();
    return 0;
}
