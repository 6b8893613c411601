// The four steps of the solver one by one, on the data each receives inside ch
// for one sweep point of order 16: the reduction, the rational QL iteration,
// the implicit QL iteration with its rotations, and the back-transformation.
// Every routine overwrites its input, so each timed call starts from a copy of
// the inputs kept aside; BM_StepInputCopies times those copies alone.
#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>

#include "eigen/htribk.h"
#include "eigen/htridi.h"
#include "eigen/tql2.h"
#include "eigen/tqlrat.h"
#include "hamiltonian/pairham.h"

namespace vandrolik {
namespace {

constexpr std::int32_t order = 16;

// The standard sweep's point at D1 = 5, as in the benchmark of ch.
constexpr PairParameters sweepPoint{1.0, 5.0, 0.5, 5.0, 1.0};

// The inputs of every step, produced once by the real sequence of calls.
struct StepInputs {
    std::array<double, 256> ar{}, ai{};     // the matrix
    std::array<double, 256> hr{}, hi{};     // ar, ai after htridi
    std::array<double, 16> d{}, e{}, e2{};  // after htridi
    std::array<double, 32> tau{};
    std::array<double, 256> identity{};
    std::array<double, 256> zt{};  // eigenvectors of T (tql2)

    StepInputs() {
        pairham(sweepPoint, ar.data(), ai.data());
        hr = ar;
        hi = ai;
        htridi(order, order, hr.data(), hi.data(), d.data(), e.data(), e2.data(), tau.data());
        for (std::int32_t i = 0; i < order; ++i) identity[static_cast<std::size_t>(i) * 17] = 1.0;
        zt = identity;
        std::array<double, 16> w = d, we = e;
        std::int32_t ierr = 0;
        tql2(order, order, w.data(), we.data(), zt.data(), ierr);
    }
};

template <std::size_t N>
void copy(std::array<double, N>& to, const std::array<double, N>& from) {
    std::memcpy(to.data(), from.data(), sizeof to);
}

void clobber(const double* p) {
    benchmark::DoNotOptimize(p);
    benchmark::ClobberMemory();
}

void BM_Htridi(benchmark::State& state) {
    const StepInputs in;
    std::array<double, 256> ar{}, ai{};
    std::array<double, 16> d{}, e{}, e2{};
    std::array<double, 32> tau{};
    for (auto _ : state) {
        copy(ar, in.ar);
        copy(ai, in.ai);
        htridi(order, order, ar.data(), ai.data(), d.data(), e.data(), e2.data(), tau.data());
        clobber(d.data());
    }
}
BENCHMARK(BM_Htridi);

void BM_Tqlrat(benchmark::State& state) {
    const StepInputs in;
    std::array<double, 16> d{}, e2{};
    std::int32_t ierr = 0;
    for (auto _ : state) {
        copy(d, in.d);
        copy(e2, in.e2);
        tqlrat(order, d.data(), e2.data(), ierr);
        clobber(d.data());
    }
    if (ierr != 0) state.SkipWithError("tqlrat reported ierr != 0");
}
BENCHMARK(BM_Tqlrat);

// Includes the copy of the identity, which ch writes itself before tql2.
void BM_Tql2(benchmark::State& state) {
    const StepInputs in;
    std::array<double, 16> d{}, e{};
    std::array<double, 256> z{};
    std::int32_t ierr = 0;
    for (auto _ : state) {
        copy(d, in.d);
        copy(e, in.e);
        copy(z, in.identity);
        tql2(order, order, d.data(), e.data(), z.data(), ierr);
        clobber(z.data());
    }
    if (ierr != 0) state.SkipWithError("tql2 reported ierr != 0");
}
BENCHMARK(BM_Tql2);

void BM_Htribk(benchmark::State& state) {
    const StepInputs in;
    std::array<double, 256> zr{}, zi{};
    for (auto _ : state) {
        copy(zr, in.zt);
        htribk(order, order, in.hr.data(), in.hi.data(), in.tau.data(), order, zr.data(),
               zi.data());
        clobber(zi.data());
    }
}
BENCHMARK(BM_Htribk);

// The copies of the inputs alone, the largest of the four loops' overhead
// (two matrices, as for htridi).
void BM_StepInputCopies(benchmark::State& state) {
    const StepInputs in;
    std::array<double, 256> ar{}, ai{};
    for (auto _ : state) {
        copy(ar, in.ar);
        copy(ai, in.ai);
        clobber(ai.data());
    }
}
BENCHMARK(BM_StepInputCopies);

}  // namespace
}  // namespace vandrolik
