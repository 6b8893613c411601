// The sweep points the benchmarks time: the standard sweep's point at D1 = 5
// (J = 1, E1 = 0.1 D1, D2 = D1, E2 = 0.2 D1), and for a batch that point and
// its laneCount - 1 successors at the standard step 0.0001, one per lane, as
// the sweep runs them.  perMatrix reports the time of one matrix: the time
// of an iteration divided by the matrices it solves.
#pragma once

#include <type_traits>

#include <benchmark/benchmark.h>

#include "eigen/lanes.h"
#include "hamiltonian/pairham.h"

namespace vandrolik {

inline constexpr PairParameters sweepPoint{1.0, 5.0, 0.5, 5.0, 1.0};

template <typename T>
PairParametersOf<T> benchmarkPoints() {
    if constexpr (std::is_same_v<T, double>) {
        return sweepPoint;
    } else {
        PairParametersOf<Lanes> p;
        for (int k = 0; k < laneCount; ++k) {
            const double D1 = sweepPoint.D1 + k * 0.0001;
            setLane(p, k, {sweepPoint.J, D1, D1 * 0.1, D1, D1 * 0.2});
        }
        return p;
    }
}

template <typename T>
void reportPerMatrix(benchmark::State& state) {
    state.counters["per_matrix"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * NumberType<T>::lanes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace vandrolik
