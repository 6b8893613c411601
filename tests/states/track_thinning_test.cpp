#include "states/track_thinning.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vandrolik {
namespace {

struct Kept {
    long point;
    int track;
    double energy;
};

std::vector<Kept> parse(const std::vector<std::vector<std::string>>& lines) {
    std::vector<Kept> kept;
    int track = 0;
    for (const auto& rows : lines) {
        ++track;
        for (const std::string& r : rows) {
            char* end = nullptr;
            const long point = std::strtol(r.c_str(), &end, 10);
            kept.push_back({point, track, std::strtod(end + 1, nullptr)});
        }
    }
    return kept;
}

// Two levels in an avoided crossing a few points wide, on a sweep of 100001
// points cut into 500 columns: the tip of each branch lies at one point
// only, and must be kept; so must the first and last point of every track,
// with the points of each track in order.
TEST(TrackThinning, KeepsTheTipOfANarrowAvoidedCrossing) {
    const long points = 100001;
    const long tip = 61234;
    TrackThinning thinning(points, 500, 2);
    for (long p = 1; p <= points; ++p) {
        const double x = static_cast<double>(p - tip) * 1e-4;  // the gap is 2e-4 wide
        const double split = std::sqrt((x * x) + 1e-8);
        for (int t = 1; t <= 2; ++t) {
            const double e = t == 1 ? -split : split;
            const std::string row = std::to_string(p) + "," + std::to_string(e) + "\n";
            thinning.add(p, t, e, e + split, row);
        }
    }
    const std::vector<Kept> kept = parse(thinning.finish());
    EXPECT_LT(kept.size(), 2U * 500 * 6 + 1);
    double highestLower = -1;
    double lowestUpper = 1;
    long previous = 0;
    int track = 0;
    for (const Kept& k : kept) {
        if (k.track != track) {
            EXPECT_EQ(k.point, 1) << "track " << k.track << " starts late";
            track = k.track;
        } else {
            EXPECT_GT(k.point, previous) << "track " << k.track << " out of order";
        }
        previous = k.point;
        if (k.track == 1) highestLower = std::fmax(highestLower, k.energy);
        if (k.track == 2) lowestUpper = std::fmin(lowestUpper, k.energy);
    }
    EXPECT_EQ(highestLower, -1e-4);
    EXPECT_EQ(lowestUpper, 1e-4);
    EXPECT_EQ(kept.back().point, points);
    EXPECT_EQ(track, 2);
}

}  // namespace
}  // namespace vandrolik
