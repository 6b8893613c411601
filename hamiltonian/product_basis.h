// The order of the sixteen product states |m1, m2> of the spin-3/2 pair:
// k = 4 (3/2 - m1) + (3/2 - m2) + 1, so that m1 runs slowest and both
// projections run from +3/2 down to -3/2.  Rows and columns of the
// Hamiltonian, and the components of its eigenvectors, follow this order.
// Projections are carried doubled (2m = 3, 1, -1, -3), which keeps them
// integers.
#pragma once

namespace vandrolik {

constexpr int productStateCount = 16;

// k (1..16) of |m1, m2>, given 2 m1 and 2 m2 (each 3, 1, -1 or -3).
constexpr int productIndex(int twiceM1, int twiceM2) {
    return (4 * ((3 - twiceM1) / 2)) + ((3 - twiceM2) / 2) + 1;
}

// 2 m1 and 2 m2 of state k.
constexpr int twiceM1Of(int k) { return 3 - (2 * ((k - 1) / 4)); }
constexpr int twiceM2Of(int k) { return 3 - (2 * ((k - 1) % 4)); }

// M = m1 + m2 of state k.
constexpr int totalMOf(int k) { return (twiceM1Of(k) + twiceM2Of(k)) / 2; }

// The state with the projections of the two ions exchanged: |m2, m1>.
constexpr int exchangedIndex(int k) { return productIndex(twiceM2Of(k), twiceM1Of(k)); }

}  // namespace vandrolik
