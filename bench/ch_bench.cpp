// The solver on one sweep point's matrix, with and without eigenvectors, and a
// whole point (build plus eigenvalues).  ch overwrites the matrix, so every
// call gets a fresh copy of a pristine one; the copy alone is timed as the
// baseline to subtract.
#include <array>
#include <cstdint>
#include <cstring>

#include <benchmark/benchmark.h>

#include "hamiltonian/pairham.h"
#include "solve/solver_arrays.h"
#include "solve/want.h"
#include "sweep_batch.h"

namespace vandrolik {
namespace {

// The solver's arrays of one point or one batch, ch on them, and their
// outputs kept from the optimiser.
template <typename T>
struct Solve {
    SolverArrays<T> a;

    void run(std::int32_t matz) { solve(a, wantOfMatz(matz)); }
    void clobberOutputs() {
        benchmark::DoNotOptimize(a.w.data());
        benchmark::DoNotOptimize(a.zr.data());
        benchmark::DoNotOptimize(a.zi.data());
        benchmark::DoNotOptimize(a.ierr);
        benchmark::ClobberMemory();
    }
    bool failed() const {
        for (int k = 0; k < NumberType<T>::lanes; ++k)
            if (lane(a.ierr, k) != 0) return true;
        return false;
    }
};

template <typename T>
struct PristineMatrix {
    std::array<T, pairElements> ar{};
    std::array<T, pairElements> ai{};
    PristineMatrix() { pairham(benchmarkPoints<T>(), ar.data(), ai.data()); }
    void restore(SolverArrays<T>& a) const {
        std::memcpy(a.ar.data(), ar.data(), sizeof ar);
        std::memcpy(a.ai.data(), ai.data(), sizeof ai);
    }
};

void BM_MatrixCopy(benchmark::State& state) {
    const PristineMatrix<double> m;
    Solve<double> s;
    for (auto _ : state) {
        m.restore(s.a);
        benchmark::DoNotOptimize(s.a.ar.data());
        benchmark::DoNotOptimize(s.a.ai.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MatrixCopy);

// Arg: matz (0 eigenvalues only, 1 also eigenvectors).  Includes the copy.
template <typename T>
void chOnCopy(benchmark::State& state) {
    const PristineMatrix<T> m;
    Solve<T> s;
    const auto matz = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        m.restore(s.a);
        s.run(matz);
        s.clobberOutputs();
    }
    if (s.failed()) state.SkipWithError("ch reported ierr != 0");
    reportPerMatrix<T>(state);
}

// One whole point (or batch) of the eigenvalue run: build, then eigenvalues.
template <typename T>
void sweepPoints(benchmark::State& state) {
    PairParametersOf<T> p = benchmarkPoints<T>();
    Solve<T> s;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        pairham(p, s.a.ar.data(), s.a.ai.data());
        s.run(0);
        s.clobberOutputs();
    }
    if (s.failed()) state.SkipWithError("ch reported ierr != 0");
    reportPerMatrix<T>(state);
}

void BM_ChOnCopy(benchmark::State& state) { chOnCopy<double>(state); }
BENCHMARK(BM_ChOnCopy)->ArgName("matz")->Arg(0)->Arg(1);

void BM_SweepPoint(benchmark::State& state) { sweepPoints<double>(state); }
BENCHMARK(BM_SweepPoint);

// ch on a batch of laneCount neighbouring points, one per lane, as the sweep
// calls it; per_matrix is the time of one point's matrix.  Arg: matz.
// Includes the copies of the batch's matrices.
void BM_ChBatchOnCopy(benchmark::State& state) { chOnCopy<Lanes>(state); }
BENCHMARK(BM_ChBatchOnCopy)->ArgName("matz")->Arg(0)->Arg(1);

void BM_SweepBatch(benchmark::State& state) { sweepPoints<Lanes>(state); }
BENCHMARK(BM_SweepBatch);

}  // namespace
}  // namespace vandrolik
