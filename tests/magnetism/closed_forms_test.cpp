// The pair's thermodynamics against closed forms and limits derived on paper.
//
// Constants: k_B = 0.6950348 cm^-1/K, N_A muB^2 / k_B = 0.375148 cm^3 K/mol,
// muB = 0.46686 cm^-1/T.  The model's transverse Zeeman elements that involve
// m = +-3/2 use 0.40431 for muB sqrt(3)/2 = 0.404312...: they are smaller by
// the fraction delta = 1 - 0.40431 / (0.46686 sqrt(3)/2) = 6.5e-6, so that
// along x and y the trace of S_a^2 of one ion, 2 (3/4 + 1 + 3/4) = 5 for the
// exact operator, is 5 - 6 delta, and a Curie constant along x or y is lower
// by 1.2 delta = 7.8e-6.  The x and y columns are held to that.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "magnetism/field_levels.h"
#include "magnetism/magnetism_curves.h"
#include "magnetism/thermal_averages.h"

namespace vandrolik {
namespace {

constexpr double kB = 0.6950348;
constexpr double curie = 0.375148;
constexpr double muB = 0.46686;
const double delta = 1.0 - 0.40431 / (muB * std::sqrt(3.0) / 2.0);

double relative(double value, double reference) {
    return std::abs(value - reference) / std::abs(reference);
}

PairModel isotropicPair(double J, double g) { return {J, 0.0, 0.0, 0.0, 0.0, {g, g, g}}; }

// The isotropic pair: levels E_S = -J S(S + 1) of total spin S = 0 .. 3, each
// (2S + 1)-fold, and in zero field
//   chi = (N_A g^2 muB^2 / 3 k_B T) sum S(S+1)(2S+1) e^(-E_S/kT) / sum (2S+1) e^(-E_S/kT).
double isotropicChi(double J, double g, double T) {
    double numerator = 0.0;
    double Z = 0.0;
    const double E0 = J > 0.0 ? -12.0 * J : 0.0;  // the lowest level, S = 3 or S = 0
    for (int S = 0; S <= 3; ++S) {
        const double p = (2 * S + 1) * std::exp(-(-J * S * (S + 1) - E0) / (kB * T));
        numerator += S * (S + 1) * p;
        Z += p;
    }
    return curie * g * g / (3.0 * T) * numerator / Z;
}

TEST(ClosedForms, IsotropicPairInZeroField) {
    struct Row {
        double J;
        double g;
    };
    const Row rows[] = {{-50.0, 2.0}, {-5.0, 2.0}, {-0.3, 1.98},
                        {0.7, 2.05},  {10.0, 2.0}, {50.0, 1.9}};
    const std::vector<double> T = {0.5, 1.0, 2.0, 10.0, 50.0, 300.0, 1000.0};
    for (const Row& r : rows) {
        const std::vector<CurvePoint> chi =
            susceptibilityCurve(isotropicPair(r.J, r.g), 0.0, T, {});
        for (std::size_t t = 0; t < T.size(); ++t) {
            const double want = isotropicChi(r.J, r.g, T[t]);
            // Far below the first excited multiplet of an antiferromagnetic
            // pair chi is some 1e-30 or less.  The computed vectors of S = 0
            // then carry rounding residues of order 1e-16 of the other
            // multiplets, and with them a Van Vleck term of order
            // 1e-32 / (2|J|): a floor of 1e-25 cm^3/mol covers it.
            const double floor = 1e-25;
            EXPECT_LE(std::abs(chi[t].z - want), 1e-10 * want + floor)
                << "J = " << r.J << ", T = " << T[t];
            EXPECT_LE(std::abs(chi[t].x - want), 1.3 * delta * want + floor)
                << "J = " << r.J << ", T = " << T[t];
            EXPECT_LE(std::abs(chi[t].y - want), 1.3 * delta * want + floor)
                << "J = " << r.J << ", T = " << T[t];
            EXPECT_LE(std::abs(chi[t].powder - want), 0.9 * delta * want + floor);
        }
    }
}

TEST(ClosedForms, FreeIonsFollowCurieAndTheModelsTransverseConstant) {
    // J = D = 0: all sixteen levels are one in zero field, so chi_a T is
    // 0.375148 g^2 Tr(S_a^2) / 2 exactly at every temperature: 3.75148 for
    // g = 2 along z, and lower by 1.2 delta along x and y.
    const std::vector<double> T = {0.05, 1.0, 300.0};
    const std::vector<CurvePoint> chi = susceptibilityCurve(isotropicPair(0.0, 2.0), 0.0, T, {});
    for (std::size_t t = 0; t < T.size(); ++t) {
        EXPECT_LT(relative(chi[t].z * T[t], 3.75148), 1e-13);
        const double x = chi[t].x / chi[t].z - 1.0;
        std::printf("chi_x / chi_z - 1 = %.3g (1.2 delta = %.3g)\n", x, -1.2 * delta);
        EXPECT_LT(std::abs(x + 1.2 * delta), 1e-10);
        EXPECT_LT(std::abs(chi[t].y / chi[t].z - 1.0 + 1.2 * delta), 1e-10);
    }
}

TEST(ClosedForms, CurieLimitAtHighTemperature) {
    // At k_B T far above every splitting chi T tends to the free ions' value
    // 3.75148 (g / 2)^2, the first correction of order J / k_B T (here 4e-6).
    const PairModel models[] = {
        {-5.0, 0.5, 0.5, 0.1, 0.1, {2.0, 2.0, 2.0}},
        {10.0, -3.0, 2.0, 0.3, 0.0, {2.0, 2.0, 2.0}},
        {-1.0, 1.0, 1.0, 0.0, 0.0, {2.1, 2.1, 2.1}},
    };
    const std::vector<double> T = {1e7};
    for (const PairModel& m : models) {
        const std::vector<CurvePoint> chi = susceptibilityCurve(m, 0.0, T, {});
        const double want = 3.75148 * (m.g.z / 2.0) * (m.g.z / 2.0);
        EXPECT_LT(relative(chi[0].z * T[0], want), 1e-5);
        EXPECT_LT(relative(chi[0].powder * T[0], want), 1e-5);
    }
}

// Brillouin function B_S(x) = ((2S+1)/2S) coth((2S+1) x / 2S) - (1/2S) coth(x / 2S).
double brillouin(double S, double x) {
    const double a = (2.0 * S + 1.0) / (2.0 * S);
    const double b = 1.0 / (2.0 * S);
    return a / std::tanh(a * x) - b / std::tanh(b * x);
}

TEST(ClosedForms, TwoFreeIonsFollowBrillouinThreeHalves) {
    // J = D = 0: two independent spins 3/2, M = 2 g S B_S(g S muB B / k_B T)
    // along any axis, saturating at 2 g S = 6 muB for g = 2.
    struct Row {
        double g;
        double B;
        double T;
    };
    const Row rows[] = {{2.0, 0.1, 2.0},  {2.0, 1.0, 2.0}, {2.0, 7.0, 2.0},
                        {2.0, 3.0, 10.0}, {1.9, 5.0, 1.0}, {2.2, 0.5, 300.0}};
    for (const Row& r : rows) {
        const std::vector<CurvePoint> M = magnetizationCurve(
            isotropicPair(0.0, r.g), std::vector<double>{r.B}, std::vector<double>{r.T}, {});
        const double want = 2.0 * r.g * 1.5 * brillouin(1.5, r.g * 1.5 * muB * r.B / (kB * r.T));
        EXPECT_LT(relative(M[0].z, want), 1e-11) << "B = " << r.B << ", T = " << r.T;
        EXPECT_LT(relative(M[0].x, want), 1.3 * delta) << "B = " << r.B << ", T = " << r.T;
        EXPECT_LT(relative(M[0].powder, want), 1.3 * delta);
    }
    // Saturation: 10 T at 0.05 K, g = 2.
    const std::vector<CurvePoint> M = magnetizationCurve(
        isotropicPair(0.0, 2.0), std::vector<double>{10.0}, std::vector<double>{0.05}, {});
    std::printf("saturation: M_z = %.10g, M_x = %.10g\n", M[0].z, M[0].x);
    EXPECT_LT(std::abs(M[0].z - 6.0), 1e-12);
    EXPECT_LT(M[0].x, 6.0);
    EXPECT_GT(M[0].x, 6.0 * (1.0 - 2.0 * delta));
}

TEST(ClosedForms, ZeroFieldLimitOfTheSusceptibilityInAField) {
    // chi(B) = chi(0) + a B^2 + O(B^4) by symmetry, so (4 chi(B/2) - chi(B)) / 3
    // reaches chi(0) with an error of order (g S muB B / k_B T)^4: below 1e-7
    // at 0.02 T from 2 K.  And at 0.1 T, the sweep's field, chi itself lies
    // within (g S muB B / k_B T)^2 of the limit.
    const PairModel models[] = {
        {-5.0, 0.5, 0.5, 0.1, 0.1, {2.0, 2.0, 2.0}},
        {8.0, -2.0, -2.0, 0.2, 0.2, {2.0, 1.95, 2.05}},
        {0.0, 4.0, 1.0, 0.0, 0.3, {2.0, 2.0, 2.0}},
    };
    const std::vector<double> T = {2.0, 5.0, 20.0, 100.0, 300.0};
    CurveSettings settings;
    settings.powderNodes = 4;
    for (const PairModel& m : models) {
        const std::vector<CurvePoint> zero = susceptibilityCurve(m, 0.0, T, settings);
        const std::vector<CurvePoint> full = susceptibilityCurve(m, 0.02, T, settings);
        const std::vector<CurvePoint> half = susceptibilityCurve(m, 0.01, T, settings);
        const std::vector<CurvePoint> sweep = susceptibilityCurve(m, 0.1, T, settings);
        for (std::size_t t = 0; t < T.size(); ++t) {
            const double x = 2.0 * 3.0 * muB * 0.1 / (kB * T[t]);
            const double axes[3][4] = {{zero[t].x, half[t].x, full[t].x, sweep[t].x},
                                       {zero[t].y, half[t].y, full[t].y, sweep[t].y},
                                       {zero[t].z, half[t].z, full[t].z, sweep[t].z}};
            for (const auto& a : axes) {
                const double extrapolated = (4.0 * a[1] - a[2]) / 3.0;
                EXPECT_LT(relative(extrapolated, a[0]), 1e-7) << "T = " << T[t];
                EXPECT_LT(relative(a[3], a[0]), x * x) << "T = " << T[t];
            }
        }
    }
}

// C / R of the levels E with degeneracies n at temperature T: the variance of
// the energy over (k_B T)^2.
double schottky(const std::vector<double>& E, const std::vector<double>& n, double T) {
    double Z = 0.0;
    double e1 = 0.0;
    double e2 = 0.0;
    for (std::size_t i = 0; i < E.size(); ++i) {
        const double p = n[i] * std::exp(-(E[i] - E[0]) / (kB * T));
        Z += p;
        e1 += p * (E[i] - E[0]) / (kB * T);
        e2 += p * ((E[i] - E[0]) / (kB * T)) * ((E[i] - E[0]) / (kB * T));
    }
    return e2 / Z - (e1 / Z) * (e1 / Z);
}

TEST(ClosedForms, SchottkyAnomaliesOfFewLevels) {
    // Levels and degeneracies known on paper, C at every T:
    //   J < 0, D = 0: S = 0 lowest, S = 1 at 2|J|, S = 2 at 6|J|, S = 3 at 12|J|;
    //   J = 0, D1 = D, D2 = 0: ion 1's doublets m = +-1/2 at -D and +-3/2 at +D,
    //     ion 2 free: two levels of 8 states, 2D apart;
    //   J = 0, D1 = D2 = D: levels -2D, 0, 2D of 4, 8 and 4 states.
    struct Row {
        PairModel model;
        std::vector<double> E;
        std::vector<double> n;
    };
    const Row rows[] = {
        {isotropicPair(-50.0, 2.0), {0.0, 100.0, 300.0, 600.0}, {1, 3, 5, 7}},
        {{0.0, 1.0, 0.0, 0.0, 0.0, {2.0, 2.0, 2.0}}, {-1.0, 1.0}, {8, 8}},
        {{0.0, -3.0, -3.0, 0.0, 0.0, {2.0, 2.0, 2.0}}, {-6.0, 0.0, 6.0}, {4, 8, 4}},
    };
    const std::vector<double> T = {0.2, 1.0, 5.0, 10.0, 20.0, 40.0, 60.0, 100.0, 300.0, 1000.0};
    for (const Row& r : rows) {
        const std::vector<double> C = heatCapacityCurve(r.model, 0.0, T, {});
        for (std::size_t t = 0; t < T.size(); ++t) {
            const double want = schottky(r.E, r.n, T[t]);
            if (want < 1e-200) continue;
            EXPECT_LT(relative(C[t], want), 1e-10) << "J = " << r.model.J << ", T = " << T[t];
        }
    }

    // The antiferromagnetic pair where S = 2 is empty: two levels of g0 = 1
    // and g1 = 3 states, x = 2|J| / k_B T, C/R = x^2 g0 g1 e^-x / (g0 + g1 e^-x)^2,
    // at temperatures where S = 2's share of C, of order
    // (6|J|/kT)^2 5 e^(-6|J|/kT), lies below 1e-9 of it.
    const double J = -50.0;
    const std::vector<double> low = {4.0, 6.0, 8.0, 10.0, 12.0};
    const std::vector<double> C = heatCapacityCurve(isotropicPair(J, 2.0), 0.0, low, {});
    for (std::size_t t = 0; t < low.size(); ++t) {
        const double x = -2.0 * J / (kB * low[t]);
        const double want = x * x * 3.0 * std::exp(-x) / std::pow(1.0 + 3.0 * std::exp(-x), 2);
        ASSERT_LT(9.0 * x * x * 5.0 * std::exp(-3.0 * x), 1e-9 * want);
        EXPECT_LT(relative(C[t], want), 1e-7) << "T = " << low[t];
    }

    // The peak of two levels of equal degeneracy (the second row): C/R =
    // x^2 e^-x / (1 + e^-x)^2 is largest where x (1 - e^-x) = 2 (1 + e^-x),
    // x* = 2.3994 (bisection here), so at T* = 2D / (k_B x*).  The largest C
    // of the tool on a fine grid around T* lies there and has that height.
    double a = 1.0;
    double b = 4.0;
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (a + b);
        (m * (1.0 - std::exp(-m)) - 2.0 * (1.0 + std::exp(-m)) < 0.0 ? a : b) = m;
    }
    const double xPeak = 0.5 * (a + b);
    const double peak = xPeak * xPeak * std::exp(-xPeak) / std::pow(1.0 + std::exp(-xPeak), 2);
    const double TPeak = 2.0 / (kB * xPeak);
    std::vector<double> grid;
    for (int i = -500; i <= 500; ++i) grid.push_back(TPeak * (1.0 + i * 1e-4));
    const std::vector<double> Cgrid = heatCapacityCurve(rows[1].model, 0.0, grid, {});
    const auto top = std::max_element(Cgrid.begin(), Cgrid.end());
    const double Tmax = grid[static_cast<std::size_t>(top - Cgrid.begin())];
    std::printf("Schottky peak at %.6f K (T* = %.6f K), C/R = %.8f (%.8f)\n", Tmax, TPeak, *top,
                peak);
    EXPECT_LT(std::abs(Tmax / TPeak - 1.0), 2e-4);
    EXPECT_LT(relative(*top, peak), 1e-8);
}

TEST(ClosedForms, EntropyFromTheHeatCapacity) {
    // S(high T) - S(low T) = integral of C/T dT = R ln(16 / g0), g0 the
    // degeneracy of the ground level: 1 for an antiferromagnetic pair, 7 for
    // a ferromagnetic one (S = 3), 4 at J = 0 with D > 0 (each ion's
    // m = +-1/2 doublet lowest).  Simpson's rule in ln T from 0.005 K, far
    // below the lowest splitting, to 1e5 K, where the deficit is of order
    // (splitting / k_B T)^2 < 1e-7.
    struct Row {
        PairModel model;
        double g0;
    };
    const Row rows[] = {
        {{-5.0, 0.0, 0.0, 0.0, 0.0, {2.0, 2.0, 2.0}}, 1.0},
        {{5.0, 0.0, 0.0, 0.0, 0.0, {2.0, 2.0, 2.0}}, 7.0},
        {{0.0, 1.0, 1.0, 0.0, 0.0, {2.0, 2.0, 2.0}}, 4.0},
        {{-2.0, 1.5, 0.7, 0.2, 0.1, {2.0, 2.0, 2.0}}, 1.0},
    };
    const int intervals = 4000;
    const double lo = std::log(0.005);
    const double hi = std::log(1e5);
    std::vector<double> T(intervals + 1);
    for (int i = 0; i <= intervals; ++i)
        T[static_cast<std::size_t>(i)] = std::exp(lo + (hi - lo) * i / intervals);
    for (const Row& r : rows) {
        const std::vector<double> C = heatCapacityCurve(r.model, 0.0, T, {});
        double sum = 0.0;
        for (int i = 0; i <= intervals; ++i) {
            const double w = (i == 0 || i == intervals) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
            sum += w * C[static_cast<std::size_t>(i)];
        }
        const double entropy = sum * (hi - lo) / intervals / 3.0;
        const double want = std::log(16.0 / r.g0);
        std::printf("entropy: %.9f, R ln(16/%g) = %.9f\n", entropy, r.g0, want);
        EXPECT_LT(std::abs(entropy - want), 1e-6);
    }
}

TEST(ClosedForms, MomentIsMinusTheFieldDerivativeOfTheFreeEnergy) {
    // The moment from the eigenvectors (Hellmann-Feynman) against
    // -dF/dB / muB from the levels alone, by a five-point difference.
    const PairModel model{-3.0, 2.5, -1.5, 0.25, 0.1, {2.05, 1.95, 2.1}};
    const Vector3 n{0.48, 0.6, 0.64};
    const double fields[] = {0.05, 1.0, 4.0, 9.0};
    const double temperatures[] = {1.0, 4.0, 30.0};
    const double h = 1e-3;
    for (const double B : fields) {
        std::vector<Vector3> at;
        for (int k = -2; k <= 2; ++k)
            at.push_back({(B + k * h) * n.x, (B + k * h) * n.y, (B + k * h) * n.z});
        std::vector<FieldLevels> levels(at.size());
        solveInField(std::span(&model, 1), at, levels);
        for (const double T : temperatures) {
            double F[5];
            for (int k = 0; k < 5; ++k) F[k] = freeEnergy(levels[k].energy, levels[k].ground, T);
            const double dF = (F[0] - 8.0 * F[1] + 8.0 * F[3] - F[4]) / (12.0 * h);
            const double M = thermalMoment(levels[2], T);
            EXPECT_LT(std::abs(M - (-dF / muB)), 1e-8 * std::max(1.0, std::abs(M)))
                << "B = " << B << ", T = " << T << ": " << M << " against " << -dF / muB;
        }
    }
}

}  // namespace
}  // namespace vandrolik
