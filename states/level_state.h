// What the eigenvector of one level says about its spin state: expectation
// values of M, M^2, the total spin S^2 and the exchange P12 of the two ions,
// the weights of the total spins S = 0..3, the coupled state |S, M> and the
// product state |m1, m2> it is closest to, and its weights in the symmetry
// sectors that the following of levels uses.  Each value carries the
// resolution that the six-digit components of the table allow it.
#pragma once

#include <array>

#include "states/product_vector.h"
#include "states/symmetry_sector.h"

namespace vandrolik {

constexpr int totalSpins = 4;  // S = 0, 1, 2, 3

struct LevelState {
    bool known = false;  // false where the vector holds a NaN or is zero
    double M = 0;        // <M>, M = m1 + m2
    double M2 = 0;       // <M^2>
    double S2 = 0;       // <S(S + 1)> for S = S1 + S2
    double S = 0;        // (sqrt(1 + 4 S2) - 1) / 2
    double P12 = 0;      // <P12>, P12 |m1, m2> = |m2, m1>
    int stateS = 0;      // |S, M> of the largest weight |<S, M|psi>|^2 ...
    int stateM = 0;
    double weight = 0;                             // ... and that weight
    std::array<double, totalSpins> spinWeights{};  // weight of S = 0..3
    int twiceM1 = 0;  // |m1, m2> of the largest weight |<m1, m2|psi>|^2 ...
    int twiceM2 = 0;
    double productWeight = 0;  // ... and that weight
    // The weight of the vector in each fine sector; they add up to 1.
    std::array<double, FineSector::count> sectors{};

    // How far each value may lie from that of the exact vector, given that
    // every component is known to half a unit of its last digit: a bound to
    // first order (twice the root of the summed squared half units times the
    // root of the value's variance), plus the second-order term and the
    // rounding of the sums.
    struct Resolution {
        double M = 0, M2 = 0, S2 = 0, S = 0, P12 = 0, weight = 0, productWeight = 0;
        std::array<double, totalSpins> spinWeights{};
    } resolution;
};

// The state of the level whose vector has components re[k - 1] + i im[k - 1]
// in the product basis, each the value of a table field (its resolution
// follows from its digits).  The vector need not be normalised: every value
// is taken relative to its squared norm, which for the six-digit components
// of the table differs from 1 in the sixth digit.  Of two weights of coupled
// or product states equal to within that precision, the one of higher S,
// then higher M, wins (for product states higher m1, then higher m2).
LevelState describeLevel(const ProductVector& re, const ProductVector& im);

// The same for a vector whose components are known to half units whose
// squares add up to squaredHalfUnits (a vector read by SweepReader, which
// sums them as it reads, or one made from the vectors of a degenerate
// group).
LevelState describeLevel(const ProductVector& re, const ProductVector& im, double squaredHalfUnits);
// The same into state, for a caller that keeps the states of a point.
void describeLevel(const ProductVector& re, const ProductVector& im, double squaredHalfUnits,
                   LevelState& state);

// Half a unit of the last digit of the field whose value is x (0 for 0).
double fieldHalfUnit(double x);

}  // namespace vandrolik
