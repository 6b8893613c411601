// The solving layer's entry at the lane width of this translation unit.
#include <cstddef>
#include <cstdint>

#include "eigen/lanes.h"
#include "hamiltonian/pairham_in_field.h"
#include "solve/batch_entry.h"
#include "solve/solve_points.h"
#include "solve/solver_arrays.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

namespace {

using Arrays = SolverArrays<Lanes>;

void* create() { return new Arrays; }

void destroy(void* arrays) { delete static_cast<Arrays*>(arrays); }

// The item of lane k among count items: the lanes beyond count repeat the
// last.
template <typename Item>
const Item& itemOfLane(int k, const Item* items, std::size_t count) {
    const auto at = static_cast<std::size_t>(k);
    return items[at < count ? at : count - 1];
}

// Point k in lane k.
PairParametersOf<Lanes> batchOf(const PairParameters* points, std::size_t count) {
    PairParametersOf<Lanes> params;
    for (int k = 0; k < laneCount; ++k) setLane(params, k, itemOfLane(k, points, count));
    return params;
}

void solveBatch(void* arrays, const PairParameters* points, std::size_t count, Want want) {
    solvePoints(batchOf(points, count), want, *static_cast<Arrays*>(arrays));
}

void solveInFields(void* arrays, const PairParameters* points, const PairField* fields,
                   std::size_t count, Want want) {
    PairFieldOf<Lanes> field;
    for (int k = 0; k < laneCount; ++k) setLane(field, k, itemOfLane(k, fields, count));
    solvePoints(batchOf(points, count), field, want, *static_cast<Arrays*>(arrays));
}

void matrix(const PairParameters& point, const PairField& field, double* ar, double* ai) {
    pairhamInField(point, field, ar, ai);
}

// Lane k of element i of an array of Lanes is double i * laneCount + k.
BatchView view(const void* arrays) {
    static_assert(sizeof(Lanes) == laneCount * sizeof(double));
    const Arrays& a = *static_cast<const Arrays*>(arrays);
    return {reinterpret_cast<const double*>(a.w.data()),
            reinterpret_cast<const double*>(a.zr.data()),
            reinterpret_cast<const double*>(a.zi.data()), a.ierr.data(),
            static_cast<std::size_t>(laneCount)};
}

}  // namespace

const BatchEntry batchEntry{laneCount, create, destroy, solveBatch, solveInFields, view, matrix};

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
