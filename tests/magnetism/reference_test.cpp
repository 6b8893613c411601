// The magnetism library against the spin-matrix reference
// (support/magnetism_reference.h) over a range of exchange, zero-field
// splitting, rhombicity, g, temperature and field: every column of every
// curve to 1e-4 relative.
#include <cmath>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "magnetism/magnetism_curves.h"
#include "magnetism/powder_quadrature.h"
#include "support/magnetism_reference.h"

namespace vandrolik {
namespace {

using test::FieldStencil;
using test::ReferenceDirection;
using test::ReferenceModel;

struct Case {
    PairModel model;
    double B;  // tesla
    Vector3 direction;
};

// Exchange of both signs up to |J| = 50, D of both signs up to 10, E/D from 0
// to 1/3, g from 1.9 to 2.3, fields from 0.01 to 10 T.
const Case cases[] = {
    {{-50.0, 10.0, 10.0, 1.0 / 3.0, 1.0 / 3.0, {2.0, 2.0, 2.0}}, 10.0, {0.6, 0.0, 0.8}},
    {{-5.0, 0.5, 0.5, 0.1, 0.1, {2.0, 2.0, 2.0}}, 0.1, {0.0, 0.6, 0.8}},
    {{50.0, -10.0, -10.0, 0.0, 0.0, {1.95, 1.95, 2.05}}, 1.0, {0.48, 0.6, 0.64}},
    {{0.5, 3.0, -2.0, 0.2, 0.05, {2.1, 1.9, 2.3}}, 5.0, {0.8, 0.6, 0.0}},
    {{-1.0, -7.0, 4.0, 0.3, 0.0, {2.0, 2.02, 1.98}}, 0.01, {0.0, 0.0, 1.0}},
    {{12.0, 0.0, 0.0, 0.0, 0.0, {2.0, 2.0, 2.0}}, 2.0, {1.0, 0.0, 0.0}},
};
const std::vector<double> temperatures = {1.0, 2.0, 5.0, 20.0, 80.0, 300.0};

ReferenceModel referenceOf(const PairModel& m) {
    return {m.J, m.D1, m.D2, m.D1 * m.r1, m.D2 * m.r2, {m.g.x, m.g.y, m.g.z}};
}

const ReferenceDirection axes[3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};

double relative(double value, double reference) {
    return std::abs(value - reference) / std::abs(reference);
}

// The reference for each column: x, y, z, powder over the library's rule
// (its convergence is tested on its own), and the chosen direction.
struct ReferenceColumns {
    std::vector<FieldStencil> axis;
    FieldStencil chosen;
    std::vector<FieldStencil> powder;
    std::vector<double> weight;
};

// The powder rule of the comparison: a coarse one keeps the reference quick;
// the rule's convergence is tested apart.
constexpr int powderNodes = 5;

// Stencils along x, y, z, the chosen direction and, with a powder, the rule's
// directions.  Without one the powder value is the mean over x, y and z:
// the mean of n.chi.n over the sphere is the trace over 3 for any tensor.
ReferenceColumns stencils(const Case& c, double B, double h, bool powder) {
    const ReferenceModel m = referenceOf(c.model);
    ReferenceColumns r{
        {}, FieldStencil(m, {c.direction.x, c.direction.y, c.direction.z}, B, h), {}, {}};
    for (const ReferenceDirection& a : axes) r.axis.emplace_back(m, a, B, h);
    if (powder) {
        for (const WeightedDirection& w : octantQuadrature(powderNodes)) {
            r.powder.emplace_back(m, ReferenceDirection{w.n.x, w.n.y, w.n.z}, B, h);
            r.weight.push_back(w.weight);
        }
    }
    return r;
}

template <typename Value>
CurvePoint referencePoint(const ReferenceColumns& r, Value value) {
    const double x = value(r.axis[0]);
    const double y = value(r.axis[1]);
    const double z = value(r.axis[2]);
    double powder = (x + y + z) / 3.0;
    if (!r.powder.empty()) {
        powder = 0.0;
        for (std::size_t i = 0; i < r.powder.size(); ++i)
            powder += r.weight[i] * value(r.powder[i]);
    }
    return {x, y, z, powder, value(r.chosen)};
}

// Relative agreement, with a floor for a heat capacity that the rounding of
// the levels leaves: two levels that are one, split by a few ulps of the
// largest level (1e-13 cm^-1), give C / R of (1e-13 / k_B T)^2, some 1e-26.
bool agree(double value, double reference, double floor = 0.0) {
    return std::abs(value - reference) <= 1e-4 * std::abs(reference) + floor;
}

void expectColumns(const CurvePoint& got, const CurvePoint& want, const char* what, double T,
                   double B) {
    const double columns[5][2] = {{got.x, want.x},
                                  {got.y, want.y},
                                  {got.z, want.z},
                                  {got.powder, want.powder},
                                  {got.direction, want.direction}};
    const char* names[5] = {"x", "y", "z", "powder", "direction"};
    for (int i = 0; i < 5; ++i) {
        const double d = relative(columns[i][0], columns[i][1]);
        EXPECT_LT(d, 1e-4) << what << " " << names[i] << " at T = " << T << " K, B = " << B
                           << " T: " << columns[i][0] << " against " << columns[i][1];
    }
}

TEST(MagnetismAgainstSpinMatrices, EveryColumnOfEveryCurve) {
    double worst = 0.0;
    for (const Case& c : cases) {
        CurveSettings settings;
        settings.direction = c.direction;
        settings.threads = 4;
        settings.powderNodes = powderNodes;

        // Zero-field limit: the stencil is centred on B = 0.
        const ReferenceColumns zero = stencils(c, 0.0, 1e-2, false);
        const std::vector<CurvePoint> chi0 =
            susceptibilityCurve(c.model, 0.0, temperatures, settings);
        // In a field: chi = M / B and M itself, the stencil centred on B.
        const ReferenceColumns field = stencils(c, c.B, 1e-3 * c.B, true);
        const std::vector<CurvePoint> chi =
            susceptibilityCurve(c.model, c.B, temperatures, settings);
        const std::vector<CurvePoint> M =
            magnetizationCurve(c.model, std::vector<double>{c.B}, temperatures, settings);
        const std::vector<double> C0 = heatCapacityCurve(c.model, 0.0, temperatures, settings);
        const std::vector<double> C = heatCapacityCurve(c.model, c.B, temperatures, settings);

        const ReferenceModel m = referenceOf(c.model);
        const std::vector<double> levels0 = test::referenceLevels(m, {0.0, 0.0, 1.0}, 0.0);
        for (std::size_t t = 0; t < temperatures.size(); ++t) {
            const double T = temperatures[t];
            expectColumns(
                chi0[t],
                referencePoint(zero, [T](const FieldStencil& s) { return s.zeroFieldChi(T); }),
                "zero-field chi", T, 0.0);
            const CurvePoint wantM =
                referencePoint(field, [T](const FieldStencil& s) { return s.moment(T); });
            expectColumns(M[t], wantM, "M", T, c.B);
            const double toChi =
                test::referenceCurie * test::referenceKB / test::referenceMuB / c.B;
            expectColumns(chi[t],
                          {wantM.x * toChi, wantM.y * toChi, wantM.z * toChi, wantM.powder * toChi,
                           wantM.direction * toChi},
                          "chi", T, c.B);

            const double wantC0 = test::referenceHeatCapacity(levels0, T);
            double wantC = 0.0;
            for (std::size_t i = 0; i < field.powder.size(); ++i) {
                wantC +=
                    field.weight[i] * test::referenceHeatCapacity(field.powder[i].levels[2], T);
            }
            EXPECT_TRUE(agree(C0[t], wantC0, 1e-20))
                << "C0 at T = " << T << ": " << C0[t] << " against " << wantC0;
            EXPECT_TRUE(agree(C[t], wantC, 1e-20))
                << "C at T = " << T << ": " << C[t] << " against " << wantC;
            worst = std::max({worst,
                              relative(chi0[t].powder, referencePoint(zero,
                                                                      [T](const FieldStencil& s) {
                                                                          return s.zeroFieldChi(T);
                                                                      })
                                                           .powder),
                              relative(M[t].powder, wantM.powder), relative(C[t], wantC)});
        }
    }
    std::printf("largest relative deviation of the powder columns: %.3g\n", worst);
}

}  // namespace
}  // namespace vandrolik
