// The sweep's Hamiltonian, recovered from its tables.
//
// At every point the program solves H(D1) = A + D1 B with D2 = D1,
// E1 = D1 r1 and E2 = D1 r2 (r1 = E1/D1 and r2 = E2/D2 as typed), A the
// exchange -2J S1.S2 and the field, B the zero-field terms of both ions per
// unit D1.  The eigenvector table holds each point's levels w(j) and vectors
// z(., j), so H = V diag(w) V^dagger at every point to the tables' six
// digits, and H is linear in J, D1 r1 and D1 r2: a least-squares fit over
// the points gives them back, and the half units of the fields bound how far
// they can be off.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "hamiltonian/product_basis.h"
#include "states/sweep_reader.h"

namespace vandrolik {

class BatchSolver;

// A real 16 x 16 matrix in the product basis, element (r, c) at [r][c]
// (0-based): with the field along z every term of H is real.
using RealMatrix = std::array<std::array<double, productStateCount>, productStateCount>;

// The terms of H = field + J exchange + D1 (axial + r1 rhombic1 + r2 rhombic2),
// taken from pairham through the solver: each is V diag(w) V^T of the
// Hamiltonian of one unit parameter, less the field's.
struct HamiltonianTerms {
    RealMatrix field{}, exchange{}, axial{}, rhombic1{}, rhombic2{};
};
HamiltonianTerms hamiltonianTerms(BatchSolver& solver);

// H at one point for the parameters J, r1, r2.
RealMatrix hamiltonianAt(const HamiltonianTerms& terms, double J, double D1, double r1, double r2);

struct RecoveredParameters {
    // No point with finite fields and vectors: nothing is known.
    bool determined = false;
    double J = 0, boundJ = 0;
    // Every usable point at D1 = 0: the ratios are unknown, and taken as
    // breaking nothing.
    bool ratiosDetermined = false;
    double r1 = 0, bound1 = 0;
    double r2 = 0, bound2 = 0;
    bool equalRatios = false;     // r2 = r1 within the bounds, taken as exact
    bool oppositeRatios = false;  // r2 = -r1 within the bounds, taken as exact
    // The largest misfit of H's eigenvectors to the table's, |(H - w) z|, in
    // units of half the last digit of the point's largest component times
    // its largest |w|; the point (from 1) and D1 where it is largest.
    double misfit = 0;
    long worstPoint = 0;
    double worstD1 = 0;
    // Whether every residual lies within its bound from the half units of
    // the fields and the bounds of the parameters.
    bool fits = true;
    long pointsUsed = 0;
};

// The parameters from the points of a sample of the sweep (points with a
// non-finite field or a vector that is not one are left out).
RecoveredParameters recoverParameters(const std::vector<SweepPoint>& sample,
                                      const HamiltonianTerms& terms);

// The lines that vandrolik-states --parameters prints:
//   J = 0.5 cm-1 (±4e-7)
//   E1/D1 = 0.1 (±2e-7)
//   E2/D2 = 0.2 (±2e-7)
//   misfit = 1.3 (largest at point 12, D1 = 0.11)
std::string describeParameters(const RecoveredParameters& p);

// A bound written with one digit, rounded up: "4e-7", "0.002", "30".
std::string boundText(double bound);

}  // namespace vandrolik
