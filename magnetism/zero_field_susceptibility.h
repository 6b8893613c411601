// The susceptibility of a pair in the limit of zero field (linear response),
// from its zero-field levels and moment matrix elements.
//
// Input:   ZeroFieldLevels (magnetism/zero_field_levels.h), T in K (> 0)
// Output:  chi along x, y and z in cm^3 mol^-1 per mole of pairs (CGS-emu)
//
//   chi_a = (curieFactor / T) * sum over n, k of p_n moment2_a(n, k) f(x_nk) / Z
//
// with p_n = exp(-E_n / k_B T) (E_n relative to the lowest level, so every
// factor lies in (0, 1] and Z >= 1 at any temperature and splitting),
// x_nk = (E_k - E_n) / k_B T and f(x) = (1 - exp(-x)) / x, f(0) = 1.  The
// terms with E_n = E_k are the first-order (Curie) terms within a level, the
// others the second-order (Van Vleck) terms between levels.  For two levels
// closer than k_B T / 32 (at the highest temperature asked for) f is
// evaluated as -expm1(-x) / x, exact to rounding for every x, so the sum
// stays exact and continuous as two levels approach each other; for levels
// further apart the term is k_B T (p_n - p_k) / (E_k - E_n), within 66 ulps
// of it, and those terms are gathered per level once for all temperatures.
//
// The model's axes are the principal axes of the tensor (the Hamiltonian is
// symmetric under rotations by pi about x, y and z), so the powder average is
// the mean of the three and the value along a unit vector n is
// n_x^2 chi_x + n_y^2 chi_y + n_z^2 chi_z, both exactly.
#pragma once

#include <span>

#include "magnetism/pair_model.h"
#include "magnetism/zero_field_levels.h"

namespace vandrolik {

// A quantity along the three axes x, y, z.
struct AxisValues {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// (x + y + z) / 3: the powder average of the tensor's diagonal.
inline double powderOf(const AxisValues& v) { return (v.x + v.y + v.z) / 3.0; }

// n_x^2 x + n_y^2 y + n_z^2 z for the unit vector n.
inline double alongDirection(const AxisValues& v, const Vector3& n) {
    return ((n.x * n.x) * v.x + (n.y * n.y) * v.y) + (n.z * n.z) * v.z;
}

// chi along x, y and z at temperature T.
AxisValues zeroFieldSusceptibility(const ZeroFieldLevels& levels, double T);

// The same at every temperature of T: chi[i] at T[i]; chi.size() must equal
// T.size().  Faster than one call per temperature: the pairs of levels that
// the moment links are gathered once (so a value may differ in its last
// bits from the one-temperature call, whose highest temperature differs).
void zeroFieldSusceptibility(const ZeroFieldLevels& levels, std::span<const double> T,
                             std::span<AxisValues> chi);

}  // namespace vandrolik
