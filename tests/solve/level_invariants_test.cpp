// The check of a solve's levels against the trace and the norm of its
// matrix, for matrices of several orders.
#include "solve/level_invariants.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace vandrolik {
namespace {

// The unit matrix of order n: trace n, squared norm n, every level 1.  The
// levels' sum may miss n by 1e-12 sqrt(n) times the norm sqrt(n), that is by
// n * 1e-12; their squares may miss n by n * 1e-9.
TEST(LevelsMatch, AllowsTheTraceAnErrorThatGrowsWithTheOrder) {
    struct Case {
        std::size_t n;
        double lastLevelOff;  // added to the last level
        bool match;
    };
    const Case cases[] = {
        {4, 0.0, true},      {4, 3e-12, true},     {4, 5e-12, false}, {4, -5e-12, false},
        {16, 1.5e-11, true}, {16, 1.7e-11, false}, {9, 8e-12, true},  {9, 1e-11, false},
        {1, 0.9e-12, true},  {1, 1.1e-12, false},
    };
    for (const Case& c : cases) {
        std::vector<double> ar(c.n * c.n, 0.0), ai(c.n * c.n, 0.0);
        for (std::size_t j = 0; j < c.n; ++j) ar[j * c.n + j] = 1.0;
        std::vector<double> w(c.n, 1.0);
        w.back() += c.lastLevelOff;
        const LevelInvariants<double> m = invariantsOf(ar.data(), ai.data(), c.n);
        EXPECT_EQ(m.trace, static_cast<double>(c.n));
        EXPECT_EQ(m.squares, static_cast<double>(c.n));
        EXPECT_EQ(levelsMatch(m, w.data(), c.n), c.match)
            << "order " << c.n << ", last level off by " << c.lastLevelOff;
    }
}

// The squares catch a level whose error the sum does not see: two levels
// off by opposite amounts; and a NaN level never matches.
TEST(LevelsMatch, CatchesCompensatingErrorsAndNaN) {
    constexpr std::size_t n = 4;
    std::vector<double> ar(n * n, 0.0), ai(n * n, 0.0);
    for (std::size_t j = 0; j < n; ++j) ar[j * n + j] = 1.0;
    const LevelInvariants<double> m = invariantsOf(ar.data(), ai.data(), n);
    // Squares off by 2 d^2 against a tolerance of 4e-9: 8e-10, then 5e-9.
    EXPECT_TRUE(levelsMatch(m, std::vector<double>{1.0 - 2e-5, 1.0, 1.0, 1.0 + 2e-5}.data(), n));
    EXPECT_FALSE(levelsMatch(m, std::vector<double>{1.0 - 5e-5, 1.0, 1.0, 1.0 + 5e-5}.data(), n));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(levelsMatch(m, std::vector<double>{1.0, nan, 1.0, 1.0}.data(), n));
}

}  // namespace
}  // namespace vandrolik
