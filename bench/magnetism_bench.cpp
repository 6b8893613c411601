// chi T of a powder in the zero-field limit at 150 temperatures (2 .. 300 K)
// for 10,000 parameter sets (J, D, E/D spread over a grid), each set solved
// once in zero field with its eigenvectors: the cost of one grid of a fit.
// Args: threads (1, and every core).  per_set is the wall time of one
// parameter set; the 10,000 sets go through in slices of 1,000, so the
// working memory is that of a slice whatever the number of sets.
#include <algorithm>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "magnetism/magnetism_curves.h"

namespace vandrolik {
namespace {

constexpr std::size_t sets = 10'000;
constexpr std::size_t slice = 1'000;

std::vector<PairModel> gridModels() {
    std::vector<PairModel> models;
    models.reserve(sets);
    for (std::size_t i = 0; i < sets; ++i) {
        // A grid of 100 J, 20 D and 5 E/D.
        const std::size_t j = i % 100;
        const std::size_t d = (i / 100) % 20;
        const std::size_t r = i / 2000;
        PairModel m;
        m.J = -20.0 + 0.4 * static_cast<double>(j);         // -20 .. 19.6
        m.D1 = m.D2 = -5.0 + 0.5 * static_cast<double>(d);  // -5 .. 4.5
        m.r1 = m.r2 = 0.0667 * static_cast<double>(r);      // 0 .. 0.27
        models.push_back(m);
    }
    return models;
}

void BM_PowderChiT(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const std::vector<PairModel> models = gridModels();
    std::vector<double> T;
    for (int t = 1; t <= 150; ++t) T.push_back(2.0 * t);
    std::vector<double> out(slice * T.size());
    for (auto _ : state) {
        for (std::size_t begin = 0; begin < sets; begin += slice) {
            powderChiTCurves(std::span(models).subspan(begin, slice), T, out, threads);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    // Seconds per set, printed with its SI prefix (67.6u: 67.6 us).
    state.counters["per_set"] =
        benchmark::Counter(static_cast<double>(sets), benchmark::Counter::kIsIterationInvariantRate
                                                          | benchmark::Counter::kInvert);
}

int cores() { return static_cast<int>(std::max(1U, std::thread::hardware_concurrency())); }

BENCHMARK(BM_PowderChiT)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(cores())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
}  // namespace vandrolik
