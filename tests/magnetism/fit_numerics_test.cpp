// The numerical pieces of the fit against closed forms: chi-square
// quantiles, bounded linear least squares, Levenberg-Marquardt with its
// covariance, and the local minima of a grid.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "magnetism/fit_bounded_least_squares.h"
#include "magnetism/fit_chi_square_quantile.h"
#include "magnetism/fit_grid_minima.h"
#include "magnetism/fit_levenberg_marquardt.h"

namespace vandrolik {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The chi-square distribution function in closed form: for even nu,
// 1 - e^(-x/2) sum_{k < nu/2} (x/2)^k / k!; for odd nu, erf(sqrt(x/2)) -
// sqrt(2x/pi) e^(-x/2) sum_{k < (nu-1)/2} x^k / (3 5 ... (2k+1)).
double closedFormProbability(int nu, double x) {
    if (nu % 2 == 0) {
        double term = 1.0, sum = 0.0;
        for (int k = 0; k < nu / 2; ++k) {
            sum += term;
            term *= (x / 2.0) / (k + 1);
        }
        return 1.0 - std::exp(-x / 2.0) * sum;
    }
    double term = 1.0, sum = 0.0;
    for (int k = 0; k < (nu - 1) / 2; ++k) {
        sum += term;
        term *= x / (2 * k + 3);
    }
    return std::erf(std::sqrt(x / 2.0))
           - std::sqrt(2.0 * x / 3.14159265358979323846) * std::exp(-x / 2.0) * sum;
}

TEST(ChiSquareQuantile, InvertsTheClosedFormDistribution) {
    for (int nu = 1; nu <= 6; ++nu)
        for (const double p : {0.5, 0.6827, 0.95, 0.99}) {
            const double x = chiSquareQuantile(nu, p);
            const double back = closedFormProbability(nu, x);
            SCOPED_TRACE(testing::Message() << "nu " << nu << " p " << p << " x " << x);
            EXPECT_NEAR(back, p, 1e-12);
            EXPECT_NEAR(chiSquareProbability(nu, x), p, 1e-13);
        }
    // nu = 2 inverts in closed form: x = -2 ln(1 - p).
    EXPECT_NEAR(chiSquareQuantile(2, 0.95), -2.0 * std::log(0.05), 1e-12);
}

// y = 2 a + 3 b - c at points t; a = 1, b = t, c = t^2.
struct Line {
    std::vector<double> a, b, c, y, w;
    explicit Line(double ya, double yb, double yc) {
        for (int i = 0; i < 12; ++i) {
            const double t = 0.25 * i;
            a.push_back(1.0);
            b.push_back(t);
            c.push_back(t * t);
            y.push_back(ya + yb * t + yc * t * t + (i % 2 == 1 ? 0.01 : -0.01));
            w.push_back(1.0 + 0.1 * i);
        }
    }
};

// The minimum over a box by a fine search: the grid's best, for comparison.
double searchedMinimum(const BoundedProblem& p, double lo, double hi) {
    double best = infinity;
    const int steps = 400;
    for (int i = 0; i <= steps; ++i)
        for (int j = 0; j <= steps; ++j) {
            const double x0 =
                std::fmax(p.lower[0], std::fmin(p.upper[0], lo + (hi - lo) * i / steps));
            const double x1 =
                std::fmax(p.lower[1], std::fmin(p.upper[1], lo + (hi - lo) * j / steps));
            double s = 0.0;
            for (std::size_t k = 0; k < p.y.size(); ++k) {
                const double d = p.y[k] - x0 * p.a[0][k] - x1 * p.a[1][k];
                s += p.w[k] * d * d;
            }
            best = std::fmin(best, s);
        }
    return best;
}

TEST(BoundedLeastSquares, FindsTheMinimumOverTheBox) {
    struct Case {
        const char* what;
        double ya, yb;  // the line the data follow
        double lower0, upper0, lower1, upper1;
        double x0, x1;  // the expected solution (NaN: from the search only)
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"inside the box", 2.0, 3.0, -infinity, infinity, -infinity, infinity, nan, nan},
        {"slope held at 0", 2.0, -1.0, -infinity, infinity, 0.0, infinity, nan, 0.0},
        {"both held at a corner", -2.0, -1.0, 0.0, 5.0, 0.0, 5.0, 0.0, 0.0},
        {"slope held at its upper bound", 0.5, 4.0, 0.0, 1.0, 0.0, 1.5, nan, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Line data(c.ya, c.yb, 0.0);
        BoundedProblem p;
        p.m = 2;
        p.a[0] = data.a;
        p.a[1] = data.b;
        p.y = data.y;
        p.w = data.w;
        p.lower = {c.lower0, c.lower1};
        p.upper = {c.upper0, c.upper1};
        const BoundedSolution s = solveBoundedLeastSquares(p);
        if (!std::isnan(c.x0)) {
            EXPECT_EQ(s.x[0], c.x0);
        }
        if (!std::isnan(c.x1)) {
            EXPECT_EQ(s.x[1], c.x1);
        }
        EXPECT_GE(s.x[0], c.lower0);
        EXPECT_LE(s.x[1], c.upper1);
        // No point of a fine search over the box is lower.
        EXPECT_LE(s.chi2, searchedMinimum(p, -6.0, 6.0) * (1.0 + 1e-12));
        if (std::isinf(c.lower0) && std::isinf(c.lower1)) {
            EXPECT_NEAR(s.x[0], c.ya, 0.02);
            EXPECT_NEAR(s.x[1], c.yb, 0.02);
        }
    }
}

TEST(LevenbergMarquardt, RecoversAnExponentialWithTheCovarianceOfItsLinearisation) {
    // y = A exp(-k t) with sigma 0.01: at the minimum the covariance is
    // (J^T J)^-1 of the weighted Jacobian, which for this model is in
    // closed form from the sums over the points.
    const double A = 3.0, k = 0.7, sigma = 0.01;
    std::vector<double> t, y;
    for (int i = 0; i < 30; ++i) {
        t.push_back(0.2 * i);
        y.push_back(A * std::exp(-k * t.back()) + (i % 3 == 0 ? sigma : -0.5 * sigma));
    }
    LeastSquaresProblem p;
    p.start = {1.0, 2.0};
    p.lower = {-infinity, 0.0};
    p.upper = {infinity, infinity};
    p.scale = {1.0, 1.0};
    p.residuals = t.size();
    p.threads = 2;
    p.residual = [&](std::span<const double> q, std::span<double> out) {
        for (std::size_t i = 0; i < t.size(); ++i)
            out[i] = (y[i] - q[0] * std::exp(-q[1] * t[i])) / sigma;
    };
    const LeastSquaresResult r = minimiseLeastSquares(p);
    EXPECT_NEAR(r.p[0], A, 0.02);
    EXPECT_NEAR(r.p[1], k, 0.01);
    // The gradient vanishes at the minimum: sum r_i dr_i/dp_j = 0.
    double s00 = 0, s01 = 0, s11 = 0, g0 = 0, g1 = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const double e = std::exp(-r.p[1] * t[i]);
        const double d0 = -e / sigma, d1 = r.p[0] * t[i] * e / sigma;
        const double ri = (y[i] - r.p[0] * e) / sigma;
        s00 += d0 * d0;
        s01 += d0 * d1;
        s11 += d1 * d1;
        g0 += ri * d0;
        g1 += ri * d1;
    }
    EXPECT_NEAR(g0, 0.0, 1e-4 * std::sqrt(s00));
    EXPECT_NEAR(g1, 0.0, 1e-4 * std::sqrt(s11));
    const double det = s00 * s11 - s01 * s01;
    EXPECT_NEAR(r.covariance[0], s11 / det, 1e-6 * s11 / det);
    EXPECT_NEAR(r.covariance[1], -s01 / det, 1e-6 * std::fabs(s01 / det));
    EXPECT_NEAR(r.covariance[3], s00 / det, 1e-6 * s00 / det);
    std::vector<double> errors, correlation;
    errorsAndCorrelation(r.covariance, 2, 1.0, errors, correlation);
    EXPECT_NEAR(correlation[1], -s01 / std::sqrt(s00 * s11), 1e-6);
    EXPECT_EQ(correlation[0], 1.0);
}

TEST(LevenbergMarquardt, HoldsAParameterAtItsBoundWithoutError) {
    // y = a + b t with the data's b negative and b >= 0: b ends at 0, with
    // zero error, and a is the weighted mean.
    std::vector<double> t{0, 1, 2, 3}, y{4.0, 3.0, 2.5, 1.5};
    LeastSquaresProblem p;
    p.start = {1.0, 1.0};
    p.lower = {-infinity, 0.0};
    p.upper = {infinity, infinity};
    p.scale = {1.0, 1.0};
    p.residuals = 4;
    p.residual = [&](std::span<const double> q, std::span<double> out) {
        for (std::size_t i = 0; i < 4; ++i) out[i] = y[i] - q[0] - q[1] * t[i];
    };
    const LeastSquaresResult r = minimiseLeastSquares(p);
    EXPECT_EQ(r.p[1], 0.0);
    EXPECT_TRUE(r.atBound[1]);
    EXPECT_NEAR(r.p[0], 2.75, 1e-6);
    EXPECT_NEAR(r.covariance[0], 0.25, 1e-8);  // 1 / sum of weights
    EXPECT_EQ(r.covariance[3], 0.0);
}

TEST(GridMinima, FindsEachWellOnceAndAFlatValleyOnce) {
    FitProblem p;
    for (int i = 0; i < 21; ++i) p.values[axisJ].push_back(i);
    for (int i = 0; i < 11; ++i) p.values[axisD].push_back(i);
    p.values[axisR] = {0.0};
    p.values[axisG] = {2.0};
    std::vector<GridValue> grid(p.gridPoints());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const auto k = p.indices(i);
        const double x = static_cast<double>(k[axisJ]), y = static_cast<double>(k[axisD]);
        // Two wells, at (4, 3) and (15, 7), the second deeper, and a flat
        // floor along y = 10 for x >= 18 one level above the first well.
        double c = std::fmin((x - 4) * (x - 4) + (y - 3) * (y - 3) + 1.0,
                             (x - 15) * (x - 15) + (y - 7) * (y - 7) + 0.5);
        if (y == 10 && x >= 18) c = 0.75;
        grid[i].chi2 = c;
    }
    const std::vector<std::size_t> minima = gridMinima(p, grid);
    ASSERT_EQ(minima.size(), 3U);
    // Grid point (x, y) has the index 11 x + y, J slowest.
    EXPECT_EQ(minima[0], 11U * 15 + 7);
    EXPECT_EQ(minima[1], 11U * 18 + 10);
    EXPECT_EQ(minima[2], 11U * 4 + 3);
}

}  // namespace
}  // namespace vandrolik
