// Building a problem text from the program folder's shipped database: the
// fetch of each genre, then the whole run start (fetch, layout at 54, word
// count, time limit). Run from the build tree; the database must hold the
// material (delete an old build/QuenorTyping/typDB.db if it does not).
#include "core/Database.h"
#include "core/GlobalState.h"
#include "problems/ProblemSources.h"
#include "problems/TextLayout.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <random>

using namespace quenor;

namespace {

void feed(test::FakePlatform& fake, std::mt19937& gen) {
    fake.random.values.clear();
    for (int i = 0; i < 900; ++i) fake.random.values.push_back(float(gen() >> 8) / 16777216.0f);
}

void BM_FetchProblem(benchmark::State& state) {
    test::FakePlatform fake(test::builtProgramFolder());
    giMondai = qint16(state.range(0));
    giLevel = qint16(state.range(1));
    std::mt19937 gen(1);
    QString text;
    for (auto _ : state) {
        state.PauseTiming();
        feed(fake, gen);
        state.ResumeTiming();
        if (!mbMondaiFetch(text)) {
            state.SkipWithError("no problem: is the shipped material in typDB.db?");
            break;
        }
        benchmark::DoNotOptimize(text);
    }
    state.counters["chars"] = double(text.size());
}

void BM_RunStart(benchmark::State& state) {
    test::FakePlatform fake(test::builtProgramFolder());
    giMondai = qint16(state.range(0));
    giLevel = 5;
    std::mt19937 gen(2);
    for (auto _ : state) {
        state.PauseTiming();
        feed(fake, gen);
        state.ResumeTiming();
        QString text;
        qint16 limit = 0;
        if (!mbMondaiFetch(text) || !mbGetLimitTime(qint16(text.size()), limit)) {
            state.SkipWithError("no problem: is the shipped material in typDB.db?");
            break;
        }
        const QString display = gsMondaiBuild(text, 54, LayoutWordWrap);
        benchmark::DoNotOptimize(display);
        benchmark::DoNotOptimize(giWordCount(text));
    }
}

}  // namespace

// Genre, level.
BENCHMARK(BM_FetchProblem)
    ->ArgsProduct({{0, 1, 2}, {1, 5, 10}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RunStart)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
