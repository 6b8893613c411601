// The sweep's solve of a batch, solvePoints (build, scaling near 1, ch, the
// checks of the results, levels scaled back), beside BM_SweepBatch, which
// builds and calls ch alone; and a batch whose every point is solved again
// without its tiny elements (J = 1, D1 = 5.9e-300), the cost of a point that
// the plain solve gets wrong.  per_matrix is the time of one point.
// Args: matz.
#include <algorithm>
#include <array>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "solve/solve_points.h"
#include "solve/solver_arrays.h"
#include "solve/want.h"
#include "sweep_batch.h"

namespace vandrolik {
namespace {

PairParametersOf<Lanes> tinyD1Points() {
    PairParametersOf<Lanes> p;
    for (int k = 0; k < laneCount; ++k) {
        const double D1 = 5.9e-300 + k * 1e-301;
        setLane(p, k, {1.0, D1, D1 * 0.1, D1, D1 * 0.2});
    }
    return p;
}

// The sweep's arrays for one batch, as the sweep lays them out.
using Batch = SolverArrays<Lanes>;

void solveBatch(benchmark::State& state, PairParametersOf<Lanes> p) {
    Batch b;
    const Want want = wantOfMatz(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        solvePoints(p, want, b);
        benchmark::DoNotOptimize(b.w.data());
        benchmark::DoNotOptimize(b.zi.data());
        benchmark::ClobberMemory();
    }
    if (std::any_of(b.ierr.begin(), b.ierr.end(), [](std::int32_t e) { return e != 0; })) {
        state.SkipWithError("solvePoints left ierr != 0");
    }
    reportPerMatrix<Lanes>(state);
}

void BM_SolvePointsBatch(benchmark::State& state) { solveBatch(state, benchmarkPoints<Lanes>()); }
BENCHMARK(BM_SolvePointsBatch)->ArgName("matz")->Arg(0)->Arg(1);

void BM_SolvePointsBatchSolvedAgain(benchmark::State& state) { solveBatch(state, tinyD1Points()); }
BENCHMARK(BM_SolvePointsBatchSolvedAgain)->ArgName("matz")->Arg(0)->Arg(1);

}  // namespace
}  // namespace vandrolik
