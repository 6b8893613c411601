// The solver on one sweep point's matrix, with and without eigenvectors, and a
// whole point (build plus eigenvalues).  ch overwrites the matrix, so every
// call gets a fresh copy of a pristine one; the copy alone is timed as the
// baseline to subtract.
#include "eigen/ch.h"

#include <array>
#include <cstdint>
#include <cstring>

#include <benchmark/benchmark.h>

#include "hamiltonian/pairham.h"
#include "sweep_batch.h"

namespace vandrolik {
namespace {

constexpr std::int32_t order = 16;

// The driver's arrays, fixed in size for order 16.
struct SolverArrays {
    std::array<double, 256> ar{};
    std::array<double, 256> ai{};
    std::array<double, 16> w{};
    std::array<double, 256> zr{};
    std::array<double, 256> zi{};
    std::array<double, 16> worke{};
    std::array<double, 16> worke2{};
    std::array<double, 32> worktau{};
    std::int32_t ierr = 0;

    void solve(std::int32_t matz) {
        ch(order, order, ar.data(), ai.data(), w.data(), matz, zr.data(), zi.data(), worke.data(),
           worke2.data(), worktau.data(), ierr);
    }
    void clobberOutputs() {
        benchmark::DoNotOptimize(w.data());
        benchmark::DoNotOptimize(zr.data());
        benchmark::DoNotOptimize(zi.data());
        benchmark::DoNotOptimize(ierr);
        benchmark::ClobberMemory();
    }
};

struct PristineMatrix {
    std::array<double, 256> ar{};
    std::array<double, 256> ai{};
    PristineMatrix() { pairham(sweepPoint, ar.data(), ai.data()); }
};

void restore(SolverArrays& a, const PristineMatrix& m) {
    std::memcpy(a.ar.data(), m.ar.data(), sizeof a.ar);
    std::memcpy(a.ai.data(), m.ai.data(), sizeof a.ai);
}

void BM_MatrixCopy(benchmark::State& state) {
    const PristineMatrix m;
    SolverArrays a;
    for (auto _ : state) {
        restore(a, m);
        benchmark::DoNotOptimize(a.ar.data());
        benchmark::DoNotOptimize(a.ai.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MatrixCopy);

// Arg: matz (0 eigenvalues only, 1 also eigenvectors).  Includes the copy.
void BM_ChOnCopy(benchmark::State& state) {
    const PristineMatrix m;
    SolverArrays a;
    const auto matz = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        restore(a, m);
        a.solve(matz);
        a.clobberOutputs();
    }
    if (a.ierr != 0) state.SkipWithError("ch reported ierr != 0");
}
BENCHMARK(BM_ChOnCopy)->ArgName("matz")->Arg(0)->Arg(1);

// One whole sweep point of the eigenvalue run: build, then eigenvalues.
void BM_SweepPoint(benchmark::State& state) {
    PairParameters p = sweepPoint;
    SolverArrays a;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        pairham(p, a.ar.data(), a.ai.data());
        a.solve(0);
        a.clobberOutputs();
    }
    if (a.ierr != 0) state.SkipWithError("ch reported ierr != 0");
}
BENCHMARK(BM_SweepPoint);

// ch on a batch of laneCount neighbouring points, one per lane, as the sweep
// calls it; per_matrix is the time of one point's matrix.  Arg: matz.
// Includes the copies of the batch's matrices.
void BM_ChBatchOnCopy(benchmark::State& state) {
    std::array<Lanes, 256> pristineAr{}, pristineAi{};
    pairham(benchmarkPoints<Lanes>(), pristineAr.data(), pristineAi.data());
    std::array<Lanes, 256> ar{}, ai{}, zr{}, zi{};
    std::array<Lanes, 16> w{}, worke{}, worke2{};
    std::array<Lanes, 32> worktau{};
    LaneErrors ierr{};
    const auto matz = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        ar = pristineAr;
        ai = pristineAi;
        ch(order, order, ar.data(), ai.data(), w.data(), matz, zr.data(), zi.data(), worke.data(),
           worke2.data(), worktau.data(), ierr);
        benchmark::DoNotOptimize(w.data());
        benchmark::DoNotOptimize(zi.data());
        benchmark::ClobberMemory();
    }
    for (const std::int32_t e : ierr)
        if (e != 0) state.SkipWithError("ch reported ierr != 0");
    reportPerMatrix<Lanes>(state);
}
BENCHMARK(BM_ChBatchOnCopy)->ArgName("matz")->Arg(0)->Arg(1);

// One whole batch of the eigenvalue run: build, then eigenvalues.
void BM_SweepBatch(benchmark::State& state) {
    PairParametersOf<Lanes> p = benchmarkPoints<Lanes>();
    std::array<Lanes, 256> ar{}, ai{}, zr{}, zi{};
    std::array<Lanes, 16> w{}, worke{}, worke2{};
    std::array<Lanes, 32> worktau{};
    LaneErrors ierr{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        pairham(p, ar.data(), ai.data());
        ch(order, order, ar.data(), ai.data(), w.data(), 0, zr.data(), zi.data(), worke.data(),
           worke2.data(), worktau.data(), ierr);
        benchmark::DoNotOptimize(w.data());
        benchmark::ClobberMemory();
    }
    reportPerMatrix<Lanes>(state);
}
BENCHMARK(BM_SweepBatch);

}  // namespace
}  // namespace vandrolik
