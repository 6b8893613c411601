// The thermal sums at their edges: two levels that approach each other,
// temperatures far below and far above the splittings, and results that do
// not depend on the number of threads.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "magnetism/magnetism_curves.h"
#include "magnetism/zero_field_susceptibility.h"

namespace vandrolik {
namespace {

constexpr double kB = 0.6950348;
constexpr double curie = 0.375148;

TEST(ZeroFieldSum, StaysExactAsTwoLevelsMeet) {
    // Two levels 0 and delta linked along z by |m|^2 = 1 (both orders), the
    // other fourteen far away and unlinked: chi T / 0.375148 = 2 f(x) / Z,
    // f(x) = (1 - e^-x) / x, x = delta / k_B T, Z = 1 + e^-x.  As delta -> 0
    // it tends to 1, the Curie term of the doublet, with no jump and no loss
    // of digits; the expected value is formed in long double with expm1.
    const double T = 1.0;
    for (const double gap :
         {0.0, 1e-300, 1e-200, 1e-17, 1e-12, 1e-8, 1e-4, 0.1, 0.3, 0.6, 2.0, 50.0}) {
        ZeroFieldLevels levels;
        levels.energy.fill(1e4);
        levels.energy[0] = 0.0;
        levels.energy[1] = gap;
        levels.moment2[2][0 * 16 + 1] = 1.0;
        levels.moment2[2][1 * 16 + 0] = 1.0;
        const AxisValues chi = zeroFieldSusceptibility(levels, T);
        const long double x = static_cast<long double>(gap) / (static_cast<long double>(kB) * T);
        const long double f = x == 0 ? 1.0L : -std::expm1(-x) / x;
        const long double want = curie / T * 2.0L * f / (1.0L + std::exp(-x));
        // Within a few ulps for close levels (expm1), within the 66 ulps of
        // the difference of two factors for levels k_B T / 32 apart or more.
        const double bound = gap < kB * T / 32.0 ? 1e-15 : 66 * 0x1p-53;
        EXPECT_LT(std::abs(chi.z / static_cast<double>(want) - 1.0), bound) << "gap " << gap;
        EXPECT_EQ(chi.x, 0.0);
    }
}

TEST(ZeroFieldSum, FiniteAndRightAtExtremeTemperatures) {
    // Splittings of 1000 cm^-1 and more (J = -500: S = 1 at 1000 cm^-1) at
    // 0.05 K, where every factor but the ground's underflows, and at 1000 K.
    // The isotropic pair keeps its closed form (curie g^2/3T times the mean
    // of S(S+1)); with zero-field splitting every value stays finite.
    const std::vector<double> T = {0.05, 1000.0};
    const PairModel isotropic{-500.0, 0.0, 0.0, 0.0, 0.0, {2.0, 2.0, 2.0}};
    const std::vector<CurvePoint> chi = susceptibilityCurve(isotropic, 0.0, T, {});
    EXPECT_EQ(chi[0].z, 0.0);
    double numerator = 0.0;
    double Z = 0.0;
    for (int S = 0; S <= 3; ++S) {
        const double p = (2 * S + 1) * std::exp(-(500.0 * S * (S + 1)) / (kB * 1000.0));
        numerator += S * (S + 1) * p;
        Z += p;
    }
    EXPECT_LT(std::abs(chi[1].z / (curie * 4.0 / 3000.0 * numerator / Z) - 1.0), 1e-12);

    const PairModel split{-500.0, 200.0, -150.0, 0.3, 0.1, {2.0, 2.1, 1.9}};
    CurveSettings settings;
    settings.powderNodes = 3;
    for (const double B : {0.0, 0.1, 7.0}) {
        for (const CurvePoint& p : susceptibilityCurve(split, B, T, settings)) {
            for (const double v : {p.x, p.y, p.z, p.powder}) {
                EXPECT_TRUE(std::isfinite(v) && v >= 0.0) << "B = " << B << ": " << v;
            }
        }
        for (const double C : heatCapacityCurve(split, B, T, settings)) {
            EXPECT_TRUE(std::isfinite(C) && C >= 0.0) << "B = " << B << ": " << C;
        }
    }
    const std::vector<CurvePoint> M =
        magnetizationCurve(split, std::vector<double>{0.0, 7.0}, T, settings);
    EXPECT_EQ(M[0].powder, 0.0);
    for (const CurvePoint& p : M) EXPECT_TRUE(std::isfinite(p.powder));
}

template <typename T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

TEST(Curves, SameBitsForEveryNumberOfThreads) {
    const PairModel model{-5.0, 0.5, 0.5, 0.1, 0.1, {2.0, 2.02, 1.98}};
    std::vector<double> fields;
    for (int b = 0; b <= 30; ++b) fields.push_back(0.25 * b);
    const std::vector<double> T = {2.0, 4.0, 10.0};
    std::vector<PairModel> models(100, model);
    for (std::size_t i = 0; i < models.size(); ++i)
        models[i].J = -10.0 + 0.2 * static_cast<double>(i);

    CurveSettings one;
    one.direction = Vector3{0.6, 0.0, 0.8};
    const std::vector<CurvePoint> M1 = magnetizationCurve(model, fields, T, one);
    const std::vector<CurvePoint> chi1 = susceptibilityCurve(model, 0.1, T, one);
    const std::vector<double> C1 = heatCapacityCurve(model, 1.0, T, one);
    std::vector<double> chiT1(models.size() * T.size());
    powderChiTCurves(models, T, chiT1, 1);
    for (const int threads : {2, 3, 7, 16}) {
        CurveSettings many = one;
        many.threads = threads;
        EXPECT_TRUE(sameBytes(M1, magnetizationCurve(model, fields, T, many))) << threads;
        EXPECT_TRUE(sameBytes(chi1, susceptibilityCurve(model, 0.1, T, many))) << threads;
        EXPECT_TRUE(sameBytes(C1, heatCapacityCurve(model, 1.0, T, many))) << threads;
        std::vector<double> chiT(models.size() * T.size());
        powderChiTCurves(models, T, chiT, threads);
        EXPECT_TRUE(sameBytes(chiT1, chiT)) << threads;
    }
}

}  // namespace
}  // namespace vandrolik
