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

// Point k in lane k; the lanes beyond count repeat the last point.
PairParametersOf<Lanes> batchOf(const PairParameters* points, int count) {
    PairParametersOf<Lanes> params;
    for (int k = 0; k < laneCount; ++k) {
        const PairParameters& p = points[k < count ? k : count - 1];
        lane(params.J, k) = p.J;
        lane(params.D1, k) = p.D1;
        lane(params.E1, k) = p.E1;
        lane(params.D2, k) = p.D2;
        lane(params.E2, k) = p.E2;
    }
    return params;
}

void solve(void* arrays, const PairParameters* points, int count, std::int32_t matz) {
    Arrays& a = *static_cast<Arrays*>(arrays);
    solvePoints(batchOf(points, count), matz, a.ar.data(), a.ai.data(), a.w.data(), a.zr.data(),
                a.zi.data(), a.worke.data(), a.worke2.data(), a.worktau.data(), a.ierr);
}

void solveInFields(void* arrays, const PairParameters* points, const PairField* fields, int count,
                   std::int32_t matz) {
    Arrays& a = *static_cast<Arrays*>(arrays);
    PairFieldOf<Lanes> field;
    for (int k = 0; k < laneCount; ++k) {
        const PairField& f = fields[k < count ? k : count - 1];
        lane(field.Bx, k) = f.Bx;
        lane(field.By, k) = f.By;
        lane(field.muBBz, k) = f.muBBz;
    }
    solvePoints(batchOf(points, count), field, matz, a.ar.data(), a.ai.data(), a.w.data(),
                a.zr.data(), a.zi.data(), a.worke.data(), a.worke2.data(), a.worktau.data(),
                a.ierr);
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

const BatchEntry batchEntry{laneCount, create, destroy, solve, solveInFields, view, matrix};

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
