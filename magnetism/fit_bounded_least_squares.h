// Weighted linear least squares with bounds on the unknowns, solved exactly
// for a few unknowns.
//
//   minimise  sum_i w_i (y_i - sum_j a_ij x_j)^2  with  lower_j <= x_j <= upper_j
//
// The objective is a convex quadratic, so its minimum over the box is the
// point where, for some split of the unknowns into free ones and ones held
// at a bound, the free ones solve the normal equations with the others held,
// and that point lies in the box.  Every split is tried (3^m of them for m
// unknowns, m <= maxBoundedUnknowns) and the feasible one of least sum is
// taken: the exact minimum, without iterations or tolerances.  Infinite
// bounds mark unknowns without that bound.  A split whose free unknowns'
// normal matrix is singular (to rounding) is passed over; the all-held
// splits are always solvable, so a feasible point is found whenever the box
// has a finite corner or face along every unknown.
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace vandrolik {

inline constexpr int maxBoundedUnknowns = 4;

struct BoundedProblem {
    int m = 0;                                                  // unknowns, 0 .. 4
    std::array<std::span<const double>, maxBoundedUnknowns> a;  // column j: a_ij
    std::span<const double> y;
    std::span<const double> w;  // weights 1 / sigma^2
    std::array<double, maxBoundedUnknowns> lower{};
    std::array<double, maxBoundedUnknowns> upper{};
};

struct BoundedSolution {
    std::array<double, maxBoundedUnknowns> x{};
    double chi2 = 0.0;  // the weighted sum at x
};

BoundedSolution solveBoundedLeastSquares(const BoundedProblem& problem);

}  // namespace vandrolik
