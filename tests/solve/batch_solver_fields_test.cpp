// BatchSolver with a field per point: the sweep's field gives the sweep's
// bits, each point of a batch comes out as when solved alone at any width,
// and the field is the one asked for.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "solve/batch_solver.h"
#include "solve/lane_width_choice.h"

namespace vandrolik {
namespace {

// The field of the sweep, as the Hamiltonian's constants give it: 0.1 T at
// polar angle 0, azimuth 1.57079633, muB = 0.46686.
PairField sweepField() {
    const double Bmag = 0.1;
    const double theta = 0.0;
    const double phi = 1.57079633;
    return {std::sin(phi) * (std::sin(theta) * Bmag), std::cos(phi) * (std::sin(theta) * Bmag),
            (std::cos(theta) * Bmag) * 0.46686};
}

const std::vector<PairParameters> points = {
    {-5.0, 0.5, 0.05, 0.5, 0.05},       {12.0, -3.0, 0.0, 2.0, 0.6},
    {0.0, 0.0, 0.0, 0.0, 0.0},          {-50.0, 10.0, 3.3, 10.0, 3.3},
    {1e-300, 1e-300, 0.0, 1e-300, 0.0}, {0.3, 7.0, -1.0, -4.0, 0.2},
    {2.0, 2.0, 0.0, 2.0, 0.0},          {-1.0, 0.1, 0.0, 0.1, 0.0},
    {1e200, -3e200, 1e199, 2e200, 0.0},
};
const std::vector<PairField> fields = {
    {0.3, -0.7, 0.05}, {0.0, 0.0, 0.0},    {1.0, 0.0, 0.0},
    {0.0, 5.0, 0.0},   {0.1, 0.1, 0.1},    {-2.0, 3.0, -0.4},
    {7.0, 0.0, 0.0},   {0.0, 0.0, 4.6686}, {0.5, 0.5, 0.5 * 0.46686},
};

std::vector<int> runnableWidths() {
    std::vector<int> widths;
    for (const int w : laneWidths) {
        if (runsLaneWidth(processorFeatures(), w)) widths.push_back(w);
    }
    return widths;
}

// Every level, ierr and (matz != 0) vector component of points [begin, end)
// of the last solve, as bytes.
std::vector<double> results(const BatchSolver& s, int count, std::int32_t matz) {
    std::vector<double> r;
    for (int k = 0; k < count; ++k) {
        for (std::size_t j = 0; j < 16; ++j) r.push_back(s.level(k, j));
        r.push_back(s.ierr(k));
        if (matz == 0) continue;
        const BatchSolver::Vectors v = s.vectors(k);
        for (std::size_t i = 0; i < 256; ++i) {
            r.push_back(v.zr[i * v.stride]);
            r.push_back(v.zi[i * v.stride]);
        }
    }
    return r;
}

bool sameBytes(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(BatchSolverFields, SweepFieldGivesTheSweepsBits) {
    for (const int width : runnableWidths()) {
        BatchSolver solver(width);
        const std::vector<PairField> sweep(points.size(), sweepField());
        for (std::size_t begin = 0; begin < points.size();
             begin += static_cast<std::size_t>(width)) {
            const std::size_t count = std::min<std::size_t>(width, points.size() - begin);
            const auto batch = std::span(points).subspan(begin, count);
            for (const std::int32_t matz : {0, 1}) {
                solver.solve(batch, matz);
                const std::vector<double> plain = results(solver, static_cast<int>(count), matz);
                solver.solve(batch, std::span(sweep).subspan(begin, count), matz);
                EXPECT_TRUE(sameBytes(plain, results(solver, static_cast<int>(count), matz)))
                    << width << " lanes, matz " << matz;
            }
        }
    }
}

TEST(BatchSolverFields, EachPointAsWhenSolvedAloneAtEveryWidth) {
    // One point per solve at two lanes is the reference: every lane of every
    // width, each with a field of its own, has its bits.
    BatchSolver alone(2);
    std::vector<std::vector<double>> want;
    for (std::size_t i = 0; i < points.size(); ++i) {
        alone.solve(std::span(points).subspan(i, 1), std::span(fields).subspan(i, 1), 1);
        want.push_back(results(alone, 1, 1));
    }
    for (const int width : runnableWidths()) {
        BatchSolver solver(width);
        for (std::size_t begin = 0; begin < points.size();
             begin += static_cast<std::size_t>(width)) {
            const std::size_t count = std::min<std::size_t>(width, points.size() - begin);
            solver.solve(std::span(points).subspan(begin, count),
                         std::span(fields).subspan(begin, count), 1);
            const std::vector<double> got = results(solver, static_cast<int>(count), 1);
            const std::size_t each = got.size() / count;
            for (std::size_t k = 0; k < count; ++k) {
                const std::vector<double> one(
                    got.begin() + static_cast<std::ptrdiff_t>(k * each),
                    got.begin() + static_cast<std::ptrdiff_t>((k + 1) * each));
                EXPECT_TRUE(sameBytes(one, want[begin + k]))
                    << width << " lanes, point " << begin + k;
            }
        }
    }
}

TEST(BatchSolverFields, LevelsFollowTheFieldInBothSolves) {
    // J = D = E = 0: the levels are 2 muBBz M along z, M = -3 .. 3 with
    // multiplicities 1 2 3 4 3 2 1, exactly for the diagonal field; along x
    // the transverse elements give g muB B M with the model's 0.40431 for
    // muB sqrt(3)/2, within 1e-5 of it.
    // The third point, J = 1 with zero-field splittings some 1e-300 of it
    // (a point whose first solve gives NaN), takes the second solve without
    // tiny elements, which must keep the field: its levels are the
    // multiplets -J (S(S+1) - 15/2) split by 2 muBBz M.
    BatchSolver solver;
    std::vector<PairParameters> free(3, PairParameters{0.0, 0.0, 0.0, 0.0, 0.0});
    free[2] = {1.0, 5.9e-300, 5.9e-301, 5.9e-300, 1.18e-300};
    const double B = 3.0;
    const std::vector<PairField> along = {
        {0.0, 0.0, B * 0.46686}, {B, 0.0, 0.0}, {0.0, 0.0, B * 0.46686}};
    solver.solve(free, along, 1);
    std::vector<double> want;
    std::vector<double> multiplets;
    for (int M = -3; M <= 3; ++M) {
        for (int n = 0; n < 4 - std::abs(M); ++n) want.push_back(2.0 * B * 0.46686 * M);
    }
    for (int S = 0; S <= 3; ++S) {
        for (int M = -S; M <= S; ++M) {
            multiplets.push_back(-(S * (S + 1) - 7.5) + 2.0 * B * 0.46686 * M);
        }
    }
    std::sort(multiplets.begin(), multiplets.end());
    for (std::size_t j = 0; j < 16; ++j) {
        EXPECT_NEAR(solver.level(0, j), want[j], 1e-14 * B);
        EXPECT_NEAR(solver.level(1, j), want[j], 1e-5 * std::abs(want[j]) + 1e-12);
        EXPECT_NEAR(solver.level(2, j), multiplets[j], 1e-13 * B);
    }
    EXPECT_THROW(solver.solve(free, std::span(along).first(1), 0), std::invalid_argument);
}

TEST(BatchSolverFields, MatrixOfAPointIsTheSameAtEveryWidth) {
    // The matrix that the solve builds, handed out for a point: the same bits
    // from every width, Hermitian, and for zero parameters in a field along z
    // the diagonal 2 muBBz M of the product states.
    std::vector<std::vector<double>> built;
    for (const int width : runnableWidths()) {
        const BatchSolver solver(width);
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::vector<double> ar(256), ai(256);
            solver.matrix(points[i], fields[i], ar.data(), ai.data());
            ar.insert(ar.end(), ai.begin(), ai.end());
            if (built.size() < points.size()) {
                built.push_back(ar);
            } else {
                EXPECT_TRUE(sameBytes(ar, built[i])) << width << " lanes, point " << i;
            }
        }
    }
    const BatchSolver solver;
    std::vector<double> ar(256), ai(256);
    solver.matrix({0.0, 0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 1.5}, ar.data(), ai.data());
    for (std::size_t r = 0; r < 16; ++r) {
        // M of state r + 1: (2 m1 + 2 m2) / 2, with 2 m1 = 3 - 2 (r / 4) and
        // 2 m2 = 3 - 2 (r % 4).
        const int k = static_cast<int>(r);
        const int twiceM = 6 - 2 * (k / 4) - 2 * (k % 4);
        for (std::size_t c = 0; c < 16; ++c) {
            EXPECT_EQ(ar[r + 16 * c], r == c ? 1.5 * static_cast<double>(twiceM) : 0.0)
                << r << ", " << c;
            EXPECT_EQ(ai[r + 16 * c], 0.0);
        }
    }
}

}  // namespace
}  // namespace vandrolik
