// What the eigenvector of one level says about its spin state: expectation
// values of M, M^2, the total spin S^2 and the exchange P12 of the two ions,
// the coupled state |S, M> it is closest to, and its weights in the symmetry
// sectors that the following of levels uses.
#pragma once

#include <array>

#include "hamiltonian/product_basis.h"

namespace vandrolik {

// Sectors of definite M (-3..3) and definite exchange parity: index
// 2 (M + 3) for P12 = +1, 2 (M + 3) + 1 for P12 = -1.
constexpr int sectorCount = 14;
constexpr int sectorOf(int M, bool exchangeOdd) { return (2 * (M + 3)) + (exchangeOdd ? 1 : 0); }

struct LevelState {
    bool known = false;  // false where the vector holds a NaN or is zero
    double M = 0;        // <M>, M = m1 + m2
    double M2 = 0;       // <M^2>
    double S2 = 0;       // <S(S + 1)> for S = S1 + S2
    double S = 0;        // (sqrt(1 + 4 S2) - 1) / 2
    double P12 = 0;      // <P12>, P12 |m1, m2> = |m2, m1>
    int stateS = 0;      // |S, M> of the largest weight |<S, M|psi>|^2 ...
    int stateM = 0;
    double weight = 0;  // ... and that weight
    // The weight of the vector in each sector; they add up to 1.
    std::array<double, sectorCount> sectors{};
};

// The state of the level whose vector has components re[k - 1] + i im[k - 1]
// in the product basis.  The vector need not be normalised: every value is
// taken relative to its squared norm, which for the six-digit components of
// the table differs from 1 in the sixth digit.  Of two weights of coupled
// states equal to within that precision, the one of higher S wins, then
// that of higher M.
LevelState describeLevel(const std::array<double, productStateCount>& re,
                         const std::array<double, productStateCount>& im);

}  // namespace vandrolik
