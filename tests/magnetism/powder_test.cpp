// The powder rule: exact for the low spherical harmonics, and converged at
// its default order against fine quadratures written here.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "magnetism/field_levels.h"
#include "magnetism/magnetism_curves.h"
#include "magnetism/powder_quadrature.h"
#include "magnetism/thermal_averages.h"

namespace vandrolik {
namespace {

TEST(PowderRule, AveragesPolynomialsOverTheSphereExactly) {
    // Means over the sphere: <1> = 1, <n_a^2> = 1/3, <n_a^4> = 1/5,
    // <n_a^2 n_b^2> = 1/15 (a != b), <n_z^6> = 1/7, and
    // <n_x^4 n_y^2> = 1/35 (from <n_x^a n_y^b n_z^c> =
    // (a-1)!! (b-1)!! (c-1)!! / (a+b+c+1)!!).  The rule of order N is exact
    // in u up to degree 4N - 1 and in phi below Fourier order 4N.
    for (const int N : {3, 5, defaultPowderNodes}) {
        double m[7] = {};
        for (const WeightedDirection& d : octantQuadrature(N)) {
            const double x = d.n.x * d.n.x;
            const double y = d.n.y * d.n.y;
            const double z = d.n.z * d.n.z;
            EXPECT_NEAR(x + y + z, 1.0, 1e-15);
            m[0] += d.weight;
            m[1] += d.weight * x;
            m[2] += d.weight * z;
            m[3] += d.weight * x * x;
            m[4] += d.weight * x * y;
            m[5] += d.weight * z * z * z;
            m[6] += d.weight * x * x * y;
        }
        const double want[7] = {1.0, 1.0 / 3, 1.0 / 3, 1.0 / 5, 1.0 / 15, 1.0 / 7, 1.0 / 35};
        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR(m[i], want[i], 1e-14) << "N = " << N << ", moment " << i;
    }
}

// The powder moment along the field from a fine quadrature of its own:
// Simpson's rule in u = cos(theta) over [0, 1] and in phi over [0, pi/2],
// each direction solved alone.
double finePowderMoment(const PairModel& model, double B, double T, int uIntervals,
                        int phiIntervals) {
    std::vector<Vector3> fields;
    std::vector<double> weight;
    const auto simpson = [](int i, int n) {
        return (i == 0 || i == n) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
    };
    for (int i = 0; i <= uIntervals; ++i) {
        const double u = static_cast<double>(i) / uIntervals;
        const double s = std::sqrt(1.0 - u * u);
        for (int j = 0; j <= phiIntervals; ++j) {
            const double phi = (std::numbers::pi / 2.0) * j / phiIntervals;
            fields.push_back({B * s * std::cos(phi), B * s * std::sin(phi), B * u});
            weight.push_back(simpson(i, uIntervals) * simpson(j, phiIntervals)
                             / (9.0 * uIntervals * phiIntervals));
        }
    }
    std::vector<FieldLevels> levels(fields.size());
    solveInField(std::span(&model, 1), fields, levels);
    double M = 0.0;
    for (std::size_t i = 0; i < levels.size(); ++i) M += weight[i] * thermalMoment(levels[i], T);
    return M;
}

TEST(PowderRule, DefaultOrderConvergesInAField) {
    // Axial pairs (no phi dependence: two phi intervals suffice) with a
    // fine rule in u, and a rhombic one on a grid in both angles; at 2 K,
    // where the field's direction matters most.
    struct Row {
        PairModel model;
        double B;
        int uIntervals;
        int phiIntervals;
    };
    const Row rows[] = {
        {{-5.0, 0.5, 0.5, 0.0, 0.0, {2.0, 2.0, 2.0}}, 7.0, 2000, 2},
        {{12.0, -10.0, -10.0, 0.0, 0.0, {2.0, 2.0, 2.0}}, 1.0, 2000, 2},
        {{-1.0, 3.0, 3.0, 0.0, 0.0, {2.0, 2.0, 2.1}}, 5.0, 2000, 2},
        {{-5.0, 0.5, 0.5, 0.1, 0.1, {2.0, 2.0, 2.0}}, 3.0, 200, 100},
        {{0.0, -10.0, -10.0, 0.33, 0.33, {2.0, 2.0, 2.0}}, 2.0, 120, 60},
    };
    for (const Row& r : rows) {
        const double T = 2.0;
        const double want = finePowderMoment(r.model, r.B, T, r.uIntervals, r.phiIntervals);
        CurveSettings settings;
        settings.threads = 4;
        const std::vector<CurvePoint> M =
            magnetizationCurve(r.model, std::vector<double>{r.B}, std::vector<double>{T}, settings);
        const double d = std::abs(M[0].powder / want - 1.0);
        std::printf("powder M = %.12f, fine %.12f, relative %.2g\n", M[0].powder, want, d);
        EXPECT_LT(d, 1e-6);
    }
}

}  // namespace
}  // namespace vandrolik
