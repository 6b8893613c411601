// The cost of a fit's grid: chi^2 of powder chi T at 150 temperatures (2 to
// 300 K) on the zero-field model with g^2 solved exactly at each point, over
// a grid of J x D x E/D, on one thread and on every core.  The time per grid
// point is the figure (items per second in the output); the whole grid of
// 200 x 200 x 10 points costs 400,000 of them.
#include <cmath>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "magnetism/fit_grid.h"

namespace {

using namespace vandrolik;

// J from -20 to 0 and D from -5 to 5 cm^-1 with pointsAlongJAndD values
// each (200 in the whole grid; fewer, so that a run takes a second or so at
// the whole grid's cost a point), E/D from 0 to 0.3 with 10.
FitProblem benchProblem(int pointsAlongJAndD) {
    FitProblem p;
    const double stepJ = 20.0 / (pointsAlongJAndD - 1);
    const double stepD = 10.0 / (pointsAlongJAndD - 1);
    for (int k = 0; k < pointsAlongJAndD; ++k) {
        p.values[axisJ].push_back(-20.0 + stepJ * k);
        p.values[axisD].push_back(-5.0 + stepD * k);
    }
    for (int k = 0; k < 10; ++k) p.values[axisR].push_back(0.3 * k / 9.0);
    p.values[axisG] = {2.0};
    p.fitG = true;
    DataSet d;
    d.kind = DataKind::chiT;
    for (int k = 1; k <= 150; ++k) {
        d.T.push_back(2.0 * k);
        d.y.push_back(3.75 * d.T.back() / (d.T.back() + 10.0));
        d.sigma.push_back(0.01);
    }
    d.hasSigma = true;
    p.data.push_back(d);
    return p;
}

void FitGrid(benchmark::State& state) {
    const int threads = state.range(0) == 0
                            ? static_cast<int>(std::max(1U, std::thread::hardware_concurrency()))
                            : static_cast<int>(state.range(0));
    const FitProblem p = benchProblem(static_cast<int>(state.range(1)));
    std::vector<GridValue> grid(p.gridPoints());
    for (auto _ : state) {
        evaluateGrid(p, 0, 1, grid, threads);
        benchmark::DoNotOptimize(grid.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(grid.size()));
    state.counters["threads"] = threads;
}
// Arguments: threads (0: every core), points along J and along D.
BENCHMARK(FitGrid)->Args({1, 20})->Args({0, 60})->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
