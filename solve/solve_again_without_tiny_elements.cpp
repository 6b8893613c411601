// Why a point can come out wrong after the scaling, and what mends it.
//
// The reduction divides by f, the modulus of the element next to the
// diagonal of the row being reduced, scaled by the row's sum of moduli, and
// forms 1 + g/f with g of order 1.  Where that element is not zero but lies
// more than about 1e308 below the row (an element of a parameter that is
// some 1e-300 below the others, or the rounding residue of products of such
// elements), g/f overflows, the reflection becomes infinite and every level
// of the point NaN.  No scaling of the whole matrix changes that ratio.
// Setting such elements to zero does: a zero element takes the reduction's
// exact branch for f = 0, and the squares and products of the elements that
// are kept stay clear of the bottom of the range or vanish altogether.
// Elements below a fraction t of the largest element
// move every eigenvalue by at most 16 t times that element and every
// eigenvector component by about as much over the gap to the next level, far
// below the six printed digits; so the drop is applied only to a point that
// has already come out wrong, and results that are right stay untouched.
// Wrong is also a finite result whose levels miss the trace or the norm of
// the matrix: the rational QL iteration can lose a level to elements whose
// squares lie in the subnormal range, and the same drop mends it.
//
// A point whose parameters are finite but whose elements overflow in pairham
// (|J| or |D1| near 1e308) is rebuilt from its parameters scaled near 1.
// The Zeeman elements, scaled with them, then lie some 1e-300 below the
// largest element, under the drop, and are left out.
#include "solve/solve_again_without_tiny_elements.h"

#include <array>
#include <cstddef>
#include <type_traits>

#include "hamiltonian/pairham_in_field.h"
#include "solve/solver_arrays.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

namespace {

constexpr std::size_t levels = pairLevels;
constexpr std::size_t elements = pairElements;

template <typename T>
MaskOf<T> finiteParameters(const PairParametersOf<T>& p) {
    const std::array<T, 5> x{p.J, p.D1, p.E1, p.D2, p.E2};
    return finiteLanes(x.data(), x.size());
}

// The matrices of the lanes in rebuild from their parameters scaled near 1,
// without the field; lane by lane the scale that was used.
template <typename T>
void rebuildFromScaledParameters(const PairParametersOf<T>& p, MaskOf<T> rebuild,
                                 SolverArrays<T>& a, PowerOfTwoScale<T>& scale) {
    const std::array<T, 5> x{p.J, p.D1, p.E1, p.D2, p.E2};
    const PowerOfTwoScale<T> s = nearOneScale<T>(largestModulus(x.data(), x.size()));
    const PairParametersOf<T> scaled{p.J * s.factor, p.D1 * s.factor, p.E1 * s.factor,
                                     p.D2 * s.factor, p.E2 * s.factor};
    std::array<T, elements> ar, ai;
    pairhamInField(scaled, PairField{0.0, 0.0, 0.0}, ar.data(), ai.data());
    for (std::size_t i = 0; i < elements; ++i) {
        a.ar[i] = select(rebuild, ar[i], a.ar[i]);
        a.ai[i] = select(rebuild, ai[i], a.ai[i]);
    }
    scale.factor = select(rebuild, s.factor, scale.factor);
    scale.inverse = select(rebuild, s.inverse, scale.inverse);
}

template <typename T>
void dropTinyElements(SolverArrays<T>& a, double fraction) {
    const T cut = largestElement(a.ar.data(), a.ai.data(), levels) * fraction;
    const T zero = splat<T>(0.0);
    for (std::size_t i = 0; i < elements; ++i) {
        a.ar[i] = select(abs(a.ar[i]) < cut, zero, a.ar[i]);
        a.ai[i] = select(abs(a.ai[i]) < cut, zero, a.ai[i]);
    }
}

}  // namespace

template <typename T>
MaskOf<T> wrongLanes(Want want, const LevelInvariants<T>& invariants, const SolverArrays<T>& a) {
    MaskOf<T> right = both(levelsMatch(invariants, a.w.data(), levels), whereZero(a.ierr));
    if (want == Want::levelsAndVectors) {
        right = both(right,
                     both(finiteLanes(a.zr.data(), elements), finiteLanes(a.zi.data(), elements)));
    }
    return invert(right);
}

template <typename T>
void solveAgainWithoutTinyElements(const PairParametersOf<T>& params, const PairFieldOf<T>* field,
                                   MaskOf<T> wrong, Want want, PowerOfTwoScale<T>& scale,
                                   SolverArrays<T>& results) {
    wrong = both(wrong, finiteParameters(params));
    if (!any(wrong)) return;

    for (const double fraction : tinyElementFractions) {
        SolverArrays<T> a;
        if (field == nullptr) {
            pairham(params, a.ar.data(), a.ai.data());
        } else {
            pairhamInField(params, *field, a.ar.data(), a.ai.data());
        }
        PowerOfTwoScale<T> s = scaleToNearOne(a.ar.data(), a.ai.data(), levels);
        const MaskOf<T> overflowed =
            invert(both(finiteLanes(a.ar.data(), elements), finiteLanes(a.ai.data(), elements)));
        if (any(both(wrong, overflowed))) rebuildFromScaledParameters(params, overflowed, a, s);
        dropTinyElements(a, fraction);
        const LevelInvariants<T> invariants = invariantsOf(a.ar.data(), a.ai.data(), levels);
        solve(a, want);

        // Taken where the new solve is right.
        const MaskOf<T> take = butNot(wrong, wrongLanes(want, invariants, a));
        if (!any(take)) continue;
        for (std::size_t j = 0; j < levels; ++j) results.w[j] = select(take, a.w[j], results.w[j]);
        if (want == Want::levelsAndVectors) {
            for (std::size_t i = 0; i < elements; ++i) {
                results.zr[i] = select(take, a.zr[i], results.zr[i]);
                results.zi[i] = select(take, a.zi[i], results.zi[i]);
            }
        }
        if constexpr (std::is_same_v<T, double>) {
            results.ierr = a.ierr;
        } else {
            forEachLane(take, [&](int k) { setLane(results.ierr, k, lane(a.ierr, k)); });
        }
        scale.factor = select(take, s.factor, scale.factor);
        scale.inverse = select(take, s.inverse, scale.inverse);
        wrong = butNot(wrong, take);
        if (!any(wrong)) return;
    }
}

template MaskOf<double> wrongLanes<double>(Want, const LevelInvariants<double>&,
                                           const SolverArrays<double>&);
template MaskOf<Lanes> wrongLanes<Lanes>(Want, const LevelInvariants<Lanes>&,
                                         const SolverArrays<Lanes>&);
template void solveAgainWithoutTinyElements<double>(const PairParameters&, const PairField*, bool,
                                                    Want, PowerOfTwoScale<double>&,
                                                    SolverArrays<double>&);
template void solveAgainWithoutTinyElements<Lanes>(const PairParametersOf<Lanes>&,
                                                   const PairFieldOf<Lanes>*, LaneInts, Want,
                                                   PowerOfTwoScale<Lanes>&, SolverArrays<Lanes>&);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
