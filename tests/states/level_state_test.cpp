#include "states/level_state.h"

#include <array>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "states/coupled_basis.h"

namespace vandrolik {
namespace {

using Vector = std::array<double, productStateCount>;

Vector product(int twiceM1, int twiceM2) {
    Vector v{};
    v[static_cast<std::size_t>(productIndex(twiceM1, twiceM2) - 1)] = 1;
    return v;
}

Vector coupled(int S, int M) {
    for (const auto& s : coupledBasis()) {
        if (s.S == S && s.M == M) return s.components;
    }
    return Vector{};
}

// Every product state: M and M^2 of its projections, S^2 on the diagonal of
// the operator, 15/2 + 2 m1 m2, and P12 = 1 only for m1 = m2.
TEST(LevelState, OfProductStates) {
    for (int a = 3; a >= -3; a -= 2) {
        for (int b = 3; b >= -3; b -= 2) {
            const LevelState s = describeLevel(product(a, b), Vector{});
            const double M = (a + b) / 2.0;
            ASSERT_TRUE(s.known);
            EXPECT_DOUBLE_EQ(s.M, M);
            EXPECT_DOUBLE_EQ(s.M2, M * M);
            EXPECT_DOUBLE_EQ(s.S2, 7.5 + (0.5 * a * b)) << a << " " << b;
            EXPECT_DOUBLE_EQ(s.P12, a == b ? 1.0 : 0.0);
            EXPECT_EQ(s.stateM, a + b == 0 ? 0 : (a + b) / 2);
        }
    }
}

// Every coupled state, given with a complex phase and unnormalised as the
// six-digit table might: S(S + 1) from the flip-flop terms, exchange parity
// (-1)^(3 - S), and itself as the state of weight 1.
TEST(LevelState, OfCoupledStates) {
    for (const auto& c : coupledBasis()) {
        Vector re{};
        Vector im{};
        for (std::size_t k = 0; k < 16; ++k) {
            re[k] = 1.000002 * c.components[k] * 0.6;
            im[k] = 1.000002 * c.components[k] * -0.8;
        }
        const LevelState s = describeLevel(re, im);
        EXPECT_NEAR(s.S2, c.S * (c.S + 1), 1e-12) << c.S << " " << c.M;
        EXPECT_NEAR(s.S, c.S, 1e-12);
        EXPECT_NEAR(s.M, c.M, 1e-12);
        EXPECT_NEAR(s.P12, (3 - c.S) % 2 == 0 ? 1 : -1, 1e-12);
        EXPECT_EQ(s.stateS, c.S);
        EXPECT_EQ(s.stateM, c.M);
        EXPECT_NEAR(s.weight, 1, 1e-12);
        const std::size_t sector =
            static_cast<std::size_t>(FineSector{c.M, (3 - c.S) % 2 != 0}.index());
        EXPECT_NEAR(s.sectors[sector], 1, 1e-12);
    }
}

// Equal weights: of |3, 0> and |1, 0> the higher S, of |2, 1> and |2, -1>
// the higher M; a clear majority wins whatever its S.
TEST(LevelState, TakesTheLargestWeightAndBreaksTiesUpwards) {
    const struct {
        int S1, M1, S2, M2;
        double a, b;
        int S, M;
    } cases[] = {
        {1, 0, 3, 0, 1, 1, 3, 0},
        {2, -1, 2, 1, 1, 1, 2, 1},
        {0, 0, 3, 0, 1.01, 1, 0, 0},
        {1, 0, 3, 0, 1, 1.0000001, 3, 0},  // equal within six digits
    };
    for (const auto& c : cases) {
        Vector v{};
        const Vector x = coupled(c.S1, c.M1);
        const Vector y = coupled(c.S2, c.M2);
        for (std::size_t k = 0; k < 16; ++k) v[k] = (c.a * x[k]) + (c.b * y[k]);
        const LevelState s = describeLevel(v, Vector{});
        EXPECT_EQ(s.stateS, c.S);
        EXPECT_EQ(s.stateM, c.M);
        EXPECT_NEAR(s.weight, c.a * c.a / ((c.a * c.a) + (c.b * c.b)), 1e-6);
    }
}

TEST(LevelState, IsUnknownForAVectorWithNaNOrNone) {
    Vector v = product(3, 3);
    v[4] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(describeLevel(v, Vector{}).known);
    EXPECT_FALSE(describeLevel(Vector{}, Vector{}).known);
}

}  // namespace
}  // namespace vandrolik
