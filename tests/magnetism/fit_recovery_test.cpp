// The fit gives back the parameters that made synthetic data: curves of a
// known pair with Gaussian noise of a known size (a fixed seed), fitted over
// a grid that holds the true values only between its points.
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "magnetism/fit_grid.h"
#include "magnetism/fit_outcome.h"
#include "magnetism/fit_report.h"
#include "magnetism/magnetism_curves.h"
#include "magnetism_tool/number_list.h"
#include "support/magnetism_reference.h"

namespace vandrolik {
namespace {

struct Truth {
    double J, D, r, g, tip, impurity;
};

int threads() { return static_cast<int>(std::max(1U, std::thread::hardware_concurrency())); }

// chi T at 2, 4, ..., 300 K in a field of 0.1 T, as a SQUID measures it, with
// noise of standard deviation sigma (cm^3 K mol^-1).
DataSet chiTData(const Truth& t, double sigma, bool withSigma, std::mt19937_64& random) {
    PairModel m{t.J, t.D, t.D, t.r, t.r, {t.g, t.g, t.g}};
    PairModel freeIons;
    freeIons.g = m.g;
    DataSet d;
    d.kind = DataKind::chiT;
    d.file = "chiT.csv";
    for (int k = 1; k <= 150; ++k) d.T.push_back(2.0 * k);
    CurveSettings settings;
    const std::vector<CurvePoint> pair = susceptibilityCurve(m, 0.1, d.T, settings);
    const std::vector<CurvePoint> free = susceptibilityCurve(freeIons, 0.1, d.T, settings);
    std::normal_distribution<double> noise(0.0, sigma);
    for (std::size_t i = 0; i < d.T.size(); ++i) {
        const double chi =
            (1.0 - t.impurity) * pair[i].powder + t.impurity * free[i].powder + t.tip;
        d.y.push_back(chi * d.T[i] + noise(random));
        d.sigma.push_back(withSigma ? sigma : 1.0);
    }
    d.hasSigma = withSigma;
    d.lastLine = 151;
    return d;
}

// M at 2 K for B = 0.5, 1, ..., 7 T, noise sigma (muB per pair).
DataSet magnetizationData(const Truth& t, double sigma, std::mt19937_64& random) {
    PairModel m{t.J, t.D, t.D, t.r, t.r, {t.g, t.g, t.g}};
    DataSet d;
    d.kind = DataKind::magnetization;
    d.file = "M.csv";
    std::vector<double> fields;
    for (int k = 1; k <= 14; ++k) fields.push_back(0.5 * k);
    const double T = 2.0;
    const std::vector<CurvePoint> curve =
        magnetizationCurve(m, fields, std::span(&T, 1), CurveSettings{});
    std::normal_distribution<double> noise(0.0, sigma);
    for (std::size_t b = 0; b < fields.size(); ++b) {
        d.T.push_back(T);
        d.B.push_back(fields[b]);
        d.y.push_back(curve[b].powder + noise(random));
        d.sigma.push_back(sigma);
    }
    d.hasSigma = true;
    d.lastLine = 15;
    return d;
}

struct Case {
    const char* what;
    Truth truth;
    const char* J;
    const char* D;
    const char* r;  // one value: held at it
    bool tip, impurity, magnetization, withSigma;
};

// The grids step past the true values: none lies on a grid point.
// clang-format off
const Case cases[] = {
    // what, {J, D, r, g, tip, impurity}, J list, D list, r, tip, impurity, M(B), sigma
    {"antiferromagnetic, D > 0", {-5.0, 0.5, 0.0, 2.0, 0.0, 0.0},
     "-8:-2:0.07", "-2:2:0.07", "0", false, false, false, true},
    {"ferromagnetic, D < 0", {2.0, -1.0, 0.0, 1.98, 0.0, 0.0},
     "0.5:4:0.07", "-2:2:0.07", "0", false, false, false, true},
    {"E/D = 0.2 searched", {-3.0, 2.0, 0.2, 2.0, 0.0, 0.0},
     "-5:-1:0.09", "0.5:3.5:0.09", "0:0.33:0.03", false, false, false, true},
    {"with TIP and impurity", {-10.0, 1.0, 0.0, 2.0, 2e-4, 0.03},
     "-14:-6:0.13", "-2:2:0.13", "0", true, true, false, true},
    {"without sigma", {-5.0, 0.5, 0.0, 2.02, 0.0, 0.0},
     "-8:-2:0.07", "-2:2:0.07", "0", false, false, false, false},
    {"chi T with M(B), ferromagnetic", {1.0, -0.8, 0.0, 2.0, 0.0, 0.0},
     "0.2:2:0.11", "-1.6:1.6:0.11", "0", false, false, true, true},
};
// clang-format on

TEST(FitRecovery, SyntheticDataComeBackWithinTheirErrors) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937_64 random(20270101);
        FitProblem p;
        p.values[axisJ] = parseList("list", c.J);
        p.values[axisD] = parseList("list", c.D);
        p.values[axisR] = parseList("list", c.r);
        p.values[axisG] = {2.0};
        p.fitG = true;
        p.tip = c.tip;
        p.impurity = c.impurity;
        p.data.push_back(chiTData(c.truth, 0.002, c.withSigma, random));
        if (c.magnetization) p.data.push_back(magnetizationData(c.truth, 0.01, random));
        std::vector<GridValue> grid(p.gridPoints());
        evaluateGrid(p, 0, 1, grid, threads());
        const FitOutcome o = concludeFit(p, std::move(grid), threads());
        ASSERT_GE(o.reported, 1U);
        // Some minimum within Delta chi^2 holds every true value within
        // three standard errors (with the seed fixed, a fixed outcome; a
        // right fit misses 3 errors with probability 0.3 % a parameter).
        bool found = false;
        for (std::size_t k = 0; k < o.reported && !found; ++k) {
            const FitMinimum& m = o.minima[k];
            bool all = true;
            for (std::size_t j = 0; j < m.free.size(); ++j) {
                const FreeParameter f = m.free[j];
                const double truth = f == FreeParameter::J     ? c.truth.J
                                     : f == FreeParameter::D   ? c.truth.D
                                     : f == FreeParameter::r   ? c.truth.r
                                     : f == FreeParameter::g   ? c.truth.g
                                     : f == FreeParameter::tip ? c.truth.tip
                                                               : c.truth.impurity;
                const double off = std::fabs(m.values.get(f) - truth);
                std::printf("  %s minimum %zu: %s = %.6g +- %.3g (true %.6g, off %.2f errors)\n",
                            c.what, k + 1, freeParameterName(f), m.values.get(f), m.errors[j],
                            truth, off / m.errors[j]);
                if (!(m.errors[j] > 0.0 && off <= 3.0 * m.errors[j])) all = false;
            }
            found = all;
        }
        EXPECT_TRUE(found) << fitReport(p, o);
        // chi^2 / dof near 1 where sigma is the noise's: within 5 of its own
        // standard deviation sqrt(2 / dof).
        if (c.withSigma) {
            const double perDof = o.minima[0].chi2 / static_cast<double>(o.minima[0].dof);
            EXPECT_NEAR(perDof, 1.0, 5.0 * std::sqrt(2.0 / static_cast<double>(o.minima[0].dof)));
        }
    }
}

TEST(FitRecovery, DataOfTheSpinMatrixReferenceComeBackWithinTheirErrors) {
    // chi T in the zero-field limit from support/magnetism_reference.h, which
    // shares no step with the library (its own Hamiltonian from spin
    // matrices, Jacobi rotations, chi from the second field derivative of the
    // free energy; the powder value the mean over x, y and z), with noise of
    // 0.002: a ferromagnetic pair with D < 0 and E/D = 0.1, fitted in the
    // zero-field limit (a field of 0) with E/D held at its value.
    const double J = 1.5, D = -1.2, r = 0.1, g = 2.03, sigma = 0.002;
    const test::ReferenceModel model{J, D, D, r * D, r * D, {g, g, g}};
    const test::FieldStencil x(model, {1.0, 0.0, 0.0}, 0.0, 1e-2);
    const test::FieldStencil y(model, {0.0, 1.0, 0.0}, 0.0, 1e-2);
    const test::FieldStencil z(model, {0.0, 0.0, 1.0}, 0.0, 1e-2);
    std::mt19937_64 random(11);
    std::normal_distribution<double> noise(0.0, sigma);
    FitProblem p;
    DataSet d;
    d.kind = DataKind::chiT;
    for (int k = 1; k <= 150; ++k) {
        const double T = 2.0 * k;
        const double chi = (x.zeroFieldChi(T) + y.zeroFieldChi(T) + z.zeroFieldChi(T)) / 3.0;
        d.T.push_back(T);
        d.y.push_back(chi * T + noise(random));
        d.sigma.push_back(sigma);
    }
    d.hasSigma = true;
    p.data.push_back(d);
    p.values[axisJ] = parseList("list", "0.5:2.5:0.07");
    p.values[axisD] = parseList("list", "-2:2:0.07");
    p.values[axisR] = {r};
    p.values[axisG] = {2.0};
    p.fitG = true;
    p.field = 0.0;
    std::vector<GridValue> grid(p.gridPoints());
    evaluateGrid(p, 0, 1, grid, threads());
    const FitOutcome o = concludeFit(p, std::move(grid), threads());
    ASSERT_GE(o.reported, 1U);
    const FitMinimum& m = o.minima[0];
    const double truth[] = {J, D, g};
    ASSERT_EQ(m.free.size(), 3U);
    for (std::size_t j = 0; j < 3; ++j) {
        const double off = std::fabs(m.values.get(m.free[j]) - truth[j]);
        std::printf("  reference data: %s = %.6g +- %.3g (true %.6g, off %.2f errors)\n",
                    freeParameterName(m.free[j]), m.values.get(m.free[j]), m.errors[j], truth[j],
                    off / m.errors[j]);
        EXPECT_LE(off, 3.0 * m.errors[j]) << fitReport(p, o);
    }
}

TEST(FitRecovery, PowderChiTOfAnAxialPairReportsBothSignsOfD) {
    // A weakly coupled pair's powder chi T hardly tells D > 0 from D < 0:
    // both minima lie within Delta chi^2 and the report says so in words.
    std::mt19937_64 random(7);
    FitProblem p;
    p.values[axisJ] = parseList("list", "-8:-2:0.07");
    p.values[axisD] = parseList("list", "-2:2:0.07");
    p.values[axisR] = {0.0};
    p.values[axisG] = {2.0};
    p.fitG = true;
    p.data.push_back(chiTData({-5.0, 0.5, 0.0, 2.0, 0.0, 0.0}, 0.002, true, random));
    std::vector<GridValue> grid(p.gridPoints());
    evaluateGrid(p, 0, 1, grid, threads());
    const FitOutcome o = concludeFit(p, std::move(grid), threads());
    ASSERT_GE(o.reported, 2U) << fitReport(p, o);
    const double d1 = o.minima[0].values.model.D1;
    const double d2 = o.minima[1].values.model.D1;
    EXPECT_LT(d1 * d2, 0.0) << fitReport(p, o);
    const std::string report = fitReport(p, o);
    EXPECT_NE(report.find("D > 0 and D < 0 both fit; the data do not tell the sign of D."),
              std::string::npos)
        << report;
}

}  // namespace
}  // namespace vandrolik
