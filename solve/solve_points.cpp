#include "solve/solve_points.h"

#include <cstddef>

#include "eigen/ch.h"
#include "hamiltonian/pairham_in_field.h"
#include "solve/level_invariants.h"
#include "solve/power_of_two_scale.h"
#include "solve/solve_again_without_tiny_elements.h"
#include "solve/solver_arrays.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

namespace {

constexpr std::int32_t order = pairOrder;
constexpr std::size_t levels = pairLevels;

// The solve of a batch whose matrices the caller has just built in ar and
// ai, from params in field (the sweep's own field when field is null).
template <typename T>
void solveBuilt(const PairParametersOf<T>& params, const PairFieldOf<T>* field, std::int32_t matz,
                T* ar, T* ai, T* w, T* zr, T* zi, T* worke, T* worke2, T* worktau,
                ErrorsOf<T>& ierr) {
    PowerOfTwoScale<T> scale = scaleToNearOne(ar, ai, levels);
    const LevelInvariants<T> invariants = invariantsOf(ar, ai, levels);
    ch(order, order, ar, ai, w, matz, zr, zi, worke, worke2, worktau, ierr);
    const MaskOf<T> wrong = wrongLanes(matz, invariants, w, zr, zi, ierr);
    if (any(wrong)) {
        solveAgainWithoutTinyElements(params, field, wrong, matz, scale, w, zr, zi, ierr);
    }
    // The eigenvectors do not depend on the scale; the levels go back to
    // cm^-1, and one beyond the double range becomes an infinity.
    scaleValues(w, levels, scale.inverse);
}

}  // namespace

template <typename T>
void solvePoints(const PairParametersOf<T>& params, std::int32_t matz, T* ar, T* ai, T* w, T* zr,
                 T* zi, T* worke, T* worke2, T* worktau, ErrorsOf<T>& ierr) {
    pairham(params, ar, ai);
    solveBuilt<T>(params, nullptr, matz, ar, ai, w, zr, zi, worke, worke2, worktau, ierr);
}

template <typename T>
void solvePoints(const PairParametersOf<T>& params, const PairFieldOf<T>& field, std::int32_t matz,
                 T* ar, T* ai, T* w, T* zr, T* zi, T* worke, T* worke2, T* worktau,
                 ErrorsOf<T>& ierr) {
    pairhamInField(params, field, ar, ai);
    solveBuilt(params, &field, matz, ar, ai, w, zr, zi, worke, worke2, worktau, ierr);
}

template void solvePoints<double>(const PairParameters&, std::int32_t, double*, double*, double*,
                                  double*, double*, double*, double*, double*, std::int32_t&);
template void solvePoints<Lanes>(const PairParametersOf<Lanes>&, std::int32_t, Lanes*, Lanes*,
                                 Lanes*, Lanes*, Lanes*, Lanes*, Lanes*, Lanes*, LaneErrors&);
template void solvePoints<double>(const PairParameters&, const PairField&, std::int32_t, double*,
                                  double*, double*, double*, double*, double*, double*, double*,
                                  std::int32_t&);
template void solvePoints<Lanes>(const PairParametersOf<Lanes>&, const PairFieldOf<Lanes>&,
                                 std::int32_t, Lanes*, Lanes*, Lanes*, Lanes*, Lanes*, Lanes*,
                                 Lanes*, Lanes*, LaneErrors&);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
