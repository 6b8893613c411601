// The fixed physical constants of the ion-pair model.  None of them is read
// from input or changes during a run; energies are in cm^-1, fields in tesla,
// angles in radians.
#pragma once

#include "eigen/lane_width.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// The applied magnetic field: 0.1 T along the quantisation axis z.  theta is
// the polar angle of the field, phi its azimuth.  phi is this decimal, which
// lies about 3.2e-9 above pi/2; with theta = 0 it has no effect, because both
// transverse components carry the factor sin(theta) = 0.
constexpr double Bmag = 0.1;
constexpr double theta = 0.0;
constexpr double phi = 1.57079633;

// Isotropic g-values of the two ions, along x, y and z.
constexpr double g1x = 2.0;
constexpr double g1y = 2.0;
constexpr double g1z = 2.0;
constexpr double g2x = 2.0;
constexpr double g2y = 2.0;
constexpr double g2z = 2.0;

// The Bohr magneton in cm^-1 per tesla.
constexpr double muB = 0.46686;

// The coupling that stands for muB*sqrt(3)/2 in the transverse Zeeman elements
// linking m = +-3/2 with m = +-1/2 (the matrix element of Sx between those
// states is sqrt(3)/2).  The model uses this rounded value itself, not
// 0.46686*sqrt(3)/2 = 0.4043126...
constexpr double muBhalfRoot3 = 0.40431;

// Flip-flop elements of -2J S1.S2, that is -J (S1+ S2- + S1- S2+), in units of
// -J: the products sqrt(S(S+1) - m(m+1)) of the two ions' ladder factors, which
// for spin 3/2 are sqrt(3)*sqrt(3) = 3, sqrt(3)*2 = sqrt(12) and 2*2 = 4.
constexpr double exchangeRoot3Root3 = 3.0;
constexpr double exchangeRoot3Two = 3.4641016151377544;
constexpr double exchangeTwoTwo = 4.0;

// Element of Sx^2 - Sy^2 = (S+^2 + S-^2)/2 between m and m + 2 for spin 3/2:
// sqrt(3)*2/2 = sqrt(3).  It multiplies the rhombic parameter E of the ion.
constexpr double rhombicRoot3 = 1.7320508075688772;

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
