// The four steps of the solver one by one, on the data each receives inside ch
// for one sweep point of order 16 (double) or a batch of laneCount
// neighbouring points (Lanes): the reduction, the rational QL iteration, the
// implicit QL iteration with its rotations, and the back-transformation.
// Every routine overwrites its input, so each timed call starts from a copy of
// the inputs kept aside; BM_StepInputCopies times those copies alone.
// per_matrix is the time of one matrix.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include <benchmark/benchmark.h>

#include "eigen/htribk.h"
#include "eigen/htridi.h"
#include "eigen/tql2.h"
#include "eigen/tqlrat.h"
#include "hamiltonian/pairham.h"
#include "solve/solver_arrays.h"
#include "sweep_batch.h"

namespace vandrolik {
namespace {

constexpr std::int32_t order = pairOrder;

// The inputs of every step, produced once by the real sequence of calls.
template <typename T>
struct StepInputs {
    std::array<T, 256> ar{}, ai{};     // the matrix
    std::array<T, 256> hr{}, hi{};     // ar, ai after htridi
    std::array<T, 16> d{}, e{}, e2{};  // after htridi
    std::array<T, 32> tau{};
    std::array<T, 256> identity{};
    std::array<T, 256> zt{};  // eigenvectors of T (tql2)

    StepInputs() {
        pairham(benchmarkPoints<T>(), ar.data(), ai.data());
        hr = ar;
        hi = ai;
        htridi(order, order, hr.data(), hi.data(), d.data(), e.data(), e2.data(), tau.data());
        for (std::int32_t i = 0; i < order; ++i)
            identity[static_cast<std::size_t>(i) * 17] = splat<T>(1.0);
        zt = identity;
        std::array<T, 16> w = d, we = e;
        ErrorsOf<T> ierr{};
        tql2(order, order, w.data(), we.data(), zt.data(), ierr);
    }
};

template <typename T, std::size_t N>
void copy(std::array<T, N>& to, const std::array<T, N>& from) {
    std::memcpy(to.data(), from.data(), sizeof to);
}

template <typename T>
void clobber(const T* p) {
    benchmark::DoNotOptimize(p);
    benchmark::ClobberMemory();
}

bool failed(std::int32_t ierr) { return ierr != 0; }
bool failed(const LaneErrors& ierr) {
    return std::ranges::any_of(ierr, [](std::int32_t e) { return e != 0; });
}

template <typename T>
void BM_Htridi(benchmark::State& state) {
    const StepInputs<T> in;
    std::array<T, 256> ar{}, ai{};
    std::array<T, 16> d{}, e{}, e2{};
    std::array<T, 32> tau{};
    for (auto _ : state) {
        copy(ar, in.ar);
        copy(ai, in.ai);
        htridi(order, order, ar.data(), ai.data(), d.data(), e.data(), e2.data(), tau.data());
        clobber(d.data());
    }
    reportPerMatrix<T>(state);
}
BENCHMARK_TEMPLATE(BM_Htridi, double);
BENCHMARK_TEMPLATE(BM_Htridi, Lanes);

template <typename T>
void BM_Tqlrat(benchmark::State& state) {
    const StepInputs<T> in;
    std::array<T, 16> d{}, e2{};
    ErrorsOf<T> ierr{};
    for (auto _ : state) {
        copy(d, in.d);
        copy(e2, in.e2);
        tqlrat(order, d.data(), e2.data(), ierr);
        clobber(d.data());
    }
    if (failed(ierr)) state.SkipWithError("tqlrat reported ierr != 0");
    reportPerMatrix<T>(state);
}
BENCHMARK_TEMPLATE(BM_Tqlrat, double);
BENCHMARK_TEMPLATE(BM_Tqlrat, Lanes);

// Includes the copy of the identity, which ch writes itself before tql2.
template <typename T>
void BM_Tql2(benchmark::State& state) {
    const StepInputs<T> in;
    std::array<T, 16> d{}, e{};
    std::array<T, 256> z{};
    ErrorsOf<T> ierr{};
    for (auto _ : state) {
        copy(d, in.d);
        copy(e, in.e);
        copy(z, in.identity);
        tql2(order, order, d.data(), e.data(), z.data(), ierr);
        clobber(z.data());
    }
    if (failed(ierr)) state.SkipWithError("tql2 reported ierr != 0");
    reportPerMatrix<T>(state);
}
BENCHMARK_TEMPLATE(BM_Tql2, double);
BENCHMARK_TEMPLATE(BM_Tql2, Lanes);

template <typename T>
void BM_Htribk(benchmark::State& state) {
    const StepInputs<T> in;
    std::array<T, 256> zr{}, zi{};
    for (auto _ : state) {
        copy(zr, in.zt);
        htribk(order, order, in.hr.data(), in.hi.data(), in.tau.data(), order, zr.data(),
               zi.data());
        clobber(zi.data());
    }
    reportPerMatrix<T>(state);
}
BENCHMARK_TEMPLATE(BM_Htribk, double);
BENCHMARK_TEMPLATE(BM_Htribk, Lanes);

// The copies of the inputs alone, the largest of the four loops' overhead
// (two matrices, as for htridi).
template <typename T>
void BM_StepInputCopies(benchmark::State& state) {
    const StepInputs<T> in;
    std::array<T, 256> ar{}, ai{};
    for (auto _ : state) {
        copy(ar, in.ar);
        copy(ai, in.ai);
        clobber(ai.data());
    }
    reportPerMatrix<T>(state);
}
BENCHMARK_TEMPLATE(BM_StepInputCopies, double);
BENCHMARK_TEMPLATE(BM_StepInputCopies, Lanes);

}  // namespace
}  // namespace vandrolik
