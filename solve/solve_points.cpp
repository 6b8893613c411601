#include "solve/solve_points.h"

#include "hamiltonian/pairham_in_field.h"
#include "solve/level_invariants.h"
#include "solve/power_of_two_scale.h"
#include "solve/solve_again_without_tiny_elements.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

namespace {

// The solve of a batch whose matrices the caller has just built in a.ar and
// a.ai, from params in field (the sweep's own field when field is null).
template <typename T>
void solveBuilt(const PairParametersOf<T>& params, const PairFieldOf<T>* field, Want want,
                SolverArrays<T>& a) {
    PowerOfTwoScale<T> scale = scaleToNearOne(a.ar.data(), a.ai.data(), pairLevels);
    const LevelInvariants<T> invariants = invariantsOf(a.ar.data(), a.ai.data(), pairLevels);
    solve(a, want);
    const MaskOf<T> wrong = wrongLanes(want, invariants, a);
    if (any(wrong)) solveAgainWithoutTinyElements(params, field, wrong, want, scale, a);
    // The eigenvectors do not depend on the scale; the levels go back to
    // cm^-1, and one beyond the double range becomes an infinity.
    scaleValues(a.w.data(), pairLevels, scale.inverse);
}

}  // namespace

template <typename T>
void solvePoints(const PairParametersOf<T>& params, Want want, SolverArrays<T>& a) {
    pairham(params, a.ar.data(), a.ai.data());
    solveBuilt<T>(params, nullptr, want, a);
}

template <typename T>
void solvePoints(const PairParametersOf<T>& params, const PairFieldOf<T>& field, Want want,
                 SolverArrays<T>& a) {
    pairhamInField(params, field, a.ar.data(), a.ai.data());
    solveBuilt(params, &field, want, a);
}

template void solvePoints<double>(const PairParameters&, Want, SolverArrays<double>&);
template void solvePoints<Lanes>(const PairParametersOf<Lanes>&, Want, SolverArrays<Lanes>&);
template void solvePoints<double>(const PairParameters&, const PairField&, Want,
                                  SolverArrays<double>&);
template void solvePoints<Lanes>(const PairParametersOf<Lanes>&, const PairFieldOf<Lanes>&, Want,
                                 SolverArrays<Lanes>&);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
