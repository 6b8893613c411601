// The number of points of a sweep, against a walk over the sweep itself.
#include "sweep/sweep_points.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace vandrolik {
namespace {

// Counts the points as the sweep meets them: D1 from the counter until it
// exceeds D1max.
std::int32_t walkedPoints(const SweepSettings& s) {
    std::int32_t k = 1;
    while (sweepPointD1(s, k) <= s.D1max) ++k;
    return k - 1;
}

TEST(SweepPointCount, IsTheNumberOfPointsTheSweepWrites) {
    struct Case {
        double D1min, D1max, step;
    };
    const Case cases[] = {
        {0, 1, 0.1},      // 10 * 0.1 rounds to 1 exactly: eleven points
        {0, 1, 0.25},     // five
        {0, 0, 1},        // D1min = D1max: one
        {1, 0, 1},        // D1min > D1max: none
        {0.1, 0.3, 0.1},  // 0.1 + 2 * 0.1 rounds above 0.3: two
        {-5, 5, 1e-6},
        // D1max - D1min overflows; the points do not.
        {-1e308, 1e308, 1e301},
        {-1.7e308, 1.7e308, 1e302},
    };
    for (const Case& c : cases) {
        SweepSettings s;
        s.D1min = c.D1min;
        s.D1max = c.D1max;
        s.step = c.step;
        SCOPED_TRACE(testing::Message() << c.D1min << " " << c.D1max << " " << c.step);
        ASSERT_TRUE(sweepEnds(s));
        EXPECT_EQ(sweepPointCount(s), walkedPoints(s));
    }
}

TEST(SweepPointCount, ReachesTheLargestCount) {
    SweepSettings s;
    s.D1min = 0;
    s.D1max = 2147483646;
    s.step = 1;
    ASSERT_TRUE(sweepEnds(s));
    EXPECT_EQ(sweepPointCount(s), maxSweepPoints);
    s.D1max = 2147483645.5;
    EXPECT_EQ(sweepPointCount(s), maxSweepPoints - 1);
}

}  // namespace
}  // namespace vandrolik
