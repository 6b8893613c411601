// The physical constants of the magnetism tools.  Energies are in cm^-1,
// temperatures in K, fields in T, moments in Bohr magnetons, molar
// quantities per mole of pairs.
#pragma once

namespace vandrolik {

// Boltzmann's constant in cm^-1 per K (CODATA).
inline constexpr double boltzmannInWavenumbers = 0.6950348;

// N_A muB^2 / k_B in cm^3 K mol^-1 (CGS-emu, CODATA).  Where the levels do
// not depend on the field, chi_a T = curieFactor * <m_a^2>, the thermal mean
// of the squared moment along a in muB: two free spins 3/2 with g = 2 have
// <m_z^2> = 4 * 2 * (15/4) / 3 = 10, so chi T = 3.75148 (the Curie limit).
inline constexpr double curieFactor = 0.375148;

// The Bohr magneton in cm^-1 per tesla, as the Hamiltonian's Zeeman elements
// use it.
inline constexpr double bohrMagnetonInWavenumbers = 0.46686;

// N_A muB in cm^3 T mol^-1 (CGS-emu), from the constants above, so that a
// thermal moment M (muB per pair) in a field B (T) gives chi = M * this / B,
// the same chi as the zero-field formula in the linear regime.
inline constexpr double molarMomentFactor =
    curieFactor * boltzmannInWavenumbers / bohrMagnetonInWavenumbers;

// chi in m^3 mol^-1 (SI) from chi in cm^3 mol^-1 (CGS-emu): 4 pi 1e-6.
inline constexpr double siPerEmuSusceptibility = 4.0e-6 * 3.14159265358979323846;

// mu_eff = sqrt(3 k_B chi T / (N_A muB^2)) in muB, chi T in cm^3 K mol^-1:
// the factor under the root is 3 / curieFactor.
inline constexpr double effectiveMomentSquareFactor = 3.0 / curieFactor;

}  // namespace vandrolik
