// The number of points of a sweep and the D1 of its last point.
#include "sweep/sweep_points.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace vandrolik {
namespace {

// The counts and the last D1 of each case worked out beforehand, in double
// arithmetic, from D1 = D1min + (k - 1) * step: the sweep's last point is the
// last k whose D1 does not exceed D1max.
TEST(SweepPointCount, IsTheNumberOfPointsTheSweepWrites) {
    struct Case {
        double D1min, D1max, step;
        std::int32_t points;
        double lastD1;  // of point `points`; unused when there are none
    };
    const Case cases[] = {
        {0, 1, 0.1, 11, 1.0},     // 10 * 0.1 rounds to 1 exactly
        {0, 1, 0.25, 5, 1.0},     // 0, 0.25, 0.5, 0.75, 1
        {0, 0, 1, 1, 0.0},        // D1min = D1max
        {1, 0, 1, 0, 0.0},        // D1min > D1max
        {0.1, 0.3, 0.1, 2, 0.2},  // 0.1 + 2 * 0.1 rounds above 0.3
        // 1e7 * 1e-6 rounds to 10 exactly, so D1 = 5 is the last point.
        {-5, 5, 1e-6, 10000001, 5.0},
        // D1max - D1min overflows, and so does (k - 1) * step from
        // k - 1 = 17976932 on: that D1 is +inf, above D1max, and the sweep
        // ends at the point before, D1 = -1e308 + 17976931e301.
        {-1e308, 1e308, 1e301, 17976932, 7.976931e307},
        {-1.7e308, 1.7e308, 1e302, 1797694, 9.769300000000011e306},
    };
    for (const Case& c : cases) {
        SweepSettings s;
        s.D1min = c.D1min;
        s.D1max = c.D1max;
        s.step = c.step;
        SCOPED_TRACE(testing::Message() << c.D1min << " " << c.D1max << " " << c.step);
        ASSERT_TRUE(sweepEnds(s));
        EXPECT_EQ(sweepPointCount(s), c.points);
        if (c.points > 0) {
            EXPECT_EQ(sweepPointD1(s, c.points), c.lastD1);
            EXPECT_GT(sweepPointD1(s, c.points + 1), c.D1max);
        }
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
