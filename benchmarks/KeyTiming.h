#pragma once

// What the key benchmarks share: the 54-column word wrap of their problems
// and the timing of single keys in wall-clock and thread CPU time.

#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace quenor::bench {

// A simple word wrap at 54 columns, the typing screen's line length.
inline QString wrap54(const QString& text) {
    QString out, line;
    for (const QString& word : text.split(u' ')) {
        const QString piece = word + u' ';
        if (line.size() + piece.size() > 54) {
            out += line + QStringLiteral("\r\n");
            line.clear();
        }
        line += piece;
    }
    out += line;
    if (out.endsWith(u' ')) out.chop(1);
    return out;
}

// Wall and CPU time of each timed key. The CPU time (this thread's) is what
// the key costs without the waits for a core that a busy machine adds.
class KeySamples {
public:
    explicit KeySamples(size_t expected) {
        wall_.reserve(expected);
        cpu_.reserve(expected);
    }

    size_t size() const { return wall_.size(); }
    void clear() {
        wall_.clear();
        cpu_.clear();
    }

    // Runs `key` and keeps its times when `keep()` says so afterwards.
    template <typename Key, typename Keep>
    void time(Key&& key, Keep&& keep) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMicros();
        key();
        const double cpuEnd = threadCpuMicros();
        const auto end = std::chrono::steady_clock::now();
        if (!keep()) return;
        wall_.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        cpu_.push_back(cpuEnd - cpuStart);
    }

    void report(benchmark::State& state) const {
        state.counters["p50_us"] = percentile(wall_, 0.50);
        state.counters["p99_us"] = percentile(wall_, 0.99);
        state.counters["max_us"] = percentile(wall_, 1.0);
        state.counters["cpu_p50_us"] = percentile(cpu_, 0.50);
        state.counters["cpu_p99_us"] = percentile(cpu_, 0.99);
    }

private:
    static double threadCpuMicros() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
    }

    static double percentile(std::vector<double> v, double p) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[size_t(p * double(v.size() - 1))];
    }

    std::vector<double> wall_;
    std::vector<double> cpu_;
};

}  // namespace quenor::bench
