// One build of the pair Hamiltonian, as at every sweep point.
#include <array>

#include <benchmark/benchmark.h>

#include "hamiltonian/pairham.h"

namespace vandrolik {
namespace {

void BM_Pairham(benchmark::State& state) {
    // The standard sweep's point at D1 = 5: J = 1, E1 = 0.1 D1, D2 = D1, E2 = 0.2 D1.
    PairParameters p{1.0, 5.0, 0.5, 5.0, 1.0};
    std::array<double, 256> ar{};
    std::array<double, 256> ai{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        pairham(p, ar.data(), ai.data());
        benchmark::DoNotOptimize(ar.data());
        benchmark::DoNotOptimize(ai.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Pairham);

}  // namespace
}  // namespace vandrolik
