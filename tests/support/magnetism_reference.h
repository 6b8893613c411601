// Reference thermodynamics of the spin-3/2 pair from spin matrices, for the
// tests of the magnetism library.
//
// It shares no step with the code under test: the Hamiltonian comes from
// spin operators (spin_hamiltonian.h), its levels from cyclic Jacobi rotations
// of the real embedding (jacobi_hermitian.h), and every thermodynamic
// quantity from the free energy F(B, T) = E_0 - k_B T ln sum exp(-(E - E_0)/k_B T)
// by derivatives: the moment along n is M = -dF/dB / muB, the zero-field
// susceptibility -d2F/dB2 at B = 0, both by five-point differences in the
// field along n, and C / R = var(E) / (k_B T)^2 from the levels.  The constants
// are written out from their definitions: k_B = 0.6950348 cm^-1/K,
// N_A muB^2 / k_B = 0.375148 cm^3 K/mol, muB = 0.46686 cm^-1/T.
#pragma once

#include <cmath>
#include <complex>
#include <vector>

#include "support/jacobi_hermitian.h"
#include "support/spin_hamiltonian.h"

namespace vandrolik::test {

inline constexpr double referenceKB = 0.6950348;
inline constexpr double referenceCurie = 0.375148;
inline constexpr double referenceMuB = 0.46686;

struct ReferenceModel {
    double J = 0.0;
    double D1 = 0.0;
    double D2 = 0.0;
    double E1 = 0.0;
    double E2 = 0.0;
    ReferenceG g{};
};

struct ReferenceDirection {
    double x;
    double y;
    double z;
};

// The Hamiltonian along the unit vector n as H(B) = H0 + B V, H0 the matrix
// in zero field and V the Zeeman term of 1 T along n, both from spin
// operators; H(B) and its levels are formed in long double, so that the
// levels vary smoothly with B down to long double rounding and the
// differences of F below resolve derivatives far beneath 1e-4.
class ReferenceLine {
public:
    ReferenceLine(const ReferenceModel& m, const ReferenceDirection& n)
        : h0_(spinHamiltonian({m.J, m.D1, m.E1, m.D2, m.E2}, {0.0, 0.0, 0.0}, m.g)),
          v_(spinHamiltonian({0.0, 0.0, 0.0, 0.0, 0.0}, {n.x, n.y, n.z}, m.g)) {}

    // The sixteen levels at B, ascending.
    std::vector<long double> levels(double B) const {
        constexpr std::size_t size = 32;
        std::vector<long double> a(size * size);
        for (std::size_t j = 0; j < 16; ++j) {
            for (std::size_t i = 0; i < 16; ++i) {
                const std::complex<double> x = h0_.a[j * 16 + i];
                const std::complex<double> y = v_.a[j * 16 + i];
                const long double re = x.real() + static_cast<long double>(B) * y.real();
                const long double im = x.imag() + static_cast<long double>(B) * y.imag();
                a[j * size + i] = re;
                a[(j + 16) * size + (i + 16)] = re;
                a[j * size + (i + 16)] = im;
                a[(j + 16) * size + i] = -im;
            }
        }
        const std::vector<long double> pairs = jacobiSymmetricEigenvalues(a, size);
        std::vector<long double> w(16);
        for (std::size_t k = 0; k < 16; ++k) w[k] = 0.5L * (pairs[2 * k] + pairs[2 * k + 1]);
        return w;
    }

private:
    ReferenceMatrix h0_;
    ReferenceMatrix v_;
};

// The sixteen levels, ascending, in the field B along the unit vector n.
inline std::vector<double> referenceLevels(const ReferenceModel& m, const ReferenceDirection& n,
                                           double B) {
    const std::vector<long double> w = ReferenceLine(m, n).levels(B);
    return std::vector<double>(w.begin(), w.end());
}

template <typename Real>
Real referenceFreeEnergy(const std::vector<Real>& E, double T) {
    const Real kT = Real(referenceKB) * T;
    Real Z = 0;
    for (const Real e : E) Z += std::exp(-(e - E[0]) / kT);
    return E[0] - kT * std::log(Z);
}

template <typename Real>
double referenceHeatCapacity(const std::vector<Real>& E, double T) {
    const double kT = referenceKB * T;
    double Z = 0.0;
    double mean = 0.0;
    for (const Real e : E) {
        const double p = std::exp(-static_cast<double>(e - E[0]) / kT);
        Z += p;
        mean += p * static_cast<double>(e - E[0]);
    }
    mean /= Z;
    double variance = 0.0;
    for (const Real e : E) {
        const double p = std::exp(-static_cast<double>(e - E[0]) / kT);
        const double d = static_cast<double>(e - E[0]) - mean;
        variance += p * d * d;
    }
    return variance / Z / (kT * kT);
}

// The levels at B + k h along n for k = -2 .. 2, from which the derivatives
// of F at B come by five-point differences at any temperature.
struct FieldStencil {
    std::vector<long double> levels[5];
    double h;

    FieldStencil(const ReferenceModel& m, const ReferenceDirection& n, double B, double step)
        : h(step) {
        const ReferenceLine line(m, n);
        for (int k = -2; k <= 2; ++k) levels[k + 2] = line.levels(B + k * h);
    }

    // The thermal moment along n, in muB: -dF/dB / muB, with
    // dF/dB = (F(-2h) - 8 F(-h) + 8 F(h) - F(2h)) / 12 h, error of order h^4.
    double moment(double T) const {
        const long double dF = (F(0, T) - 8.0 * F(1, T) + 8.0 * F(3, T) - F(4, T)) / (12.0 * h);
        return static_cast<double>(-dF / referenceMuB);
    }

    // chi along n, cm^3/mol, in the limit B -> 0 when the stencil is centred
    // on B = 0: -F'' / muB times N_A muB = 0.375148 * 0.6950348 / 0.46686 per
    // tesla, with F'' = (-F(-2h) + 16 F(-h) - 30 F(0) + 16 F(h) - F(2h)) / 12 h^2.
    double zeroFieldChi(double T) const {
        const long double d2F =
            (-F(0, T) + 16.0 * F(1, T) - 30.0 * F(2, T) + 16.0 * F(3, T) - F(4, T))
            / (12.0 * h * h);
        return static_cast<double>((-d2F / referenceMuB)
                                   * (referenceCurie * referenceKB / referenceMuB));
    }

private:
    long double F(int k, double T) const { return referenceFreeEnergy(levels[k], T); }
};

}  // namespace vandrolik::test
