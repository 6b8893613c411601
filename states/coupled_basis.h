// The coupled states |S, M> of two spins 3/2 (S = 0..3, M = -S..S) in the
// product basis |m1, m2> of hamiltonian/product_basis.h, with exact
// Clebsch-Gordan coefficients <3/2 m1, 3/2 m2 | S M>.
#pragma once

#include <array>

#include "hamiltonian/product_basis.h"

namespace vandrolik {

struct CoupledState {
    int S;
    int M;
    // Component k - 1 is <m1, m2 | S, M> for product state k; zero unless
    // m1 + m2 = M.
    std::array<double, productStateCount> components;
};

// The sixteen coupled states, S from 3 down to 0 and within S, M from S down
// to -S.  Each coefficient is the square root of an exact rational number,
// rounded once to a double, with the Condon-Shortley signs.
const std::array<CoupledState, productStateCount>& coupledBasis();

}  // namespace vandrolik
