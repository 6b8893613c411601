// Directions and weights for the average over a powder, whose crystallites
// point every way with equal probability.
//
// The Hamiltonian's levels are the same for the field B and for any B with
// components of other signs (a rotation by pi about an axis turns two signs,
// time reversal all three), so one octant of the sphere holds every
// direction: the average is taken over x, y, z >= 0.  With u = cos(theta) and
// phi the azimuth, the octant's measure is du dphi / (pi / 2) over
// u in [0, 1], phi in [0, pi / 2]:
//
//   u    the nodes of the Gauss-Legendre rule of order 2N on [-1, 1] that lie
//        in (0, 1]; the integrand is even in u, so this is that rule itself
//   phi  (j + 1/2) (pi / 2) / N, j = 0 .. N - 1, equal weights: the integrand
//        is even about 0 and pi/2 and has period pi, so this is the
//        trapezoidal rule of 4N points on the whole circle, exact for its
//        Fourier terms below order 4N
//
// N^2 directions in all; both rules converge exponentially for a smooth
// integrand (an axial pair, with no phi dependence, needs N = 1 in phi).
#pragma once

#include <vector>

#include "magnetism/pair_model.h"

namespace vandrolik {

struct WeightedDirection {
    Vector3 n;      // unit vector
    double weight;  // the weights of a rule sum to 1
};

// The default N, converged to 1e-6 relative in the tests' cases.
inline constexpr int defaultPowderNodes = 8;

// The N^2 directions of the rule of order N >= 1, u slowest.
std::vector<WeightedDirection> octantQuadrature(int N);

}  // namespace vandrolik
