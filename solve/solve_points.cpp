#include "solve/solve_points.h"

#include <cstddef>

#include "eigen/ch.h"
#include "solve/level_invariants.h"
#include "solve/power_of_two_scale.h"
#include "solve/solve_again_without_tiny_elements.h"
#include "solve/solver_arrays.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

namespace {

constexpr std::int32_t order = pairOrder;
constexpr std::size_t levels = pairLevels;

}  // namespace

template <typename T>
void solvePoints(const PairParametersOf<T>& params, std::int32_t matz, T* ar, T* ai, T* w, T* zr,
                 T* zi, T* worke, T* worke2, T* worktau, ErrorsOf<T>& ierr) {
    pairham(params, ar, ai);
    PowerOfTwoScale<T> scale = scaleToNearOne(ar, ai, levels);
    const LevelInvariants<T> invariants = invariantsOf(ar, ai, levels);
    ch(order, order, ar, ai, w, matz, zr, zi, worke, worke2, worktau, ierr);
    const MaskOf<T> wrong = wrongLanes(matz, invariants, w, zr, zi, ierr);
    if (any(wrong)) solveAgainWithoutTinyElements(params, wrong, matz, scale, w, zr, zi, ierr);
    // The eigenvectors do not depend on the scale; the levels go back to
    // cm^-1, and one beyond the double range becomes an infinity.
    scaleValues(w, levels, scale.inverse);
}

template void solvePoints<double>(const PairParameters&, std::int32_t, double*, double*, double*,
                                  double*, double*, double*, double*, double*, std::int32_t&);
template void solvePoints<Lanes>(const PairParametersOf<Lanes>&, std::int32_t, Lanes*, Lanes*,
                                 Lanes*, Lanes*, Lanes*, Lanes*, Lanes*, Lanes*, LaneErrors&);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
