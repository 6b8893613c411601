// The routines on a batch of laneCount matrices must give in every lane the
// bits that the call for one matrix gives on that lane's matrix: every array
// the call may touch (positions it must leave alone hold a recognisable
// pattern) and each lane's ierr.  Each case runs the routine once per lane
// on doubles and once on the batch packed from the same arguments, routine by
// routine and ch as a whole on both paths.
//
// The batches are built so that the lanes disagree: a diagonal matrix (no
// reflection, no iteration) next to a dense one, rows that are zero left of
// the diagonal next to rows that are not, a zero element next to the
// diagonal, a NaN or an infinity in one lane (its iteration fails, ierr = l,
// while the others converge), tridiagonal matrices with zeros at different
// places (different splitting points) and the program's own matrices at far
// apart D1 (different numbers of iterations); and they are alike: the
// program's neighbouring sweep points, as the sweep runs them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "eigen/ch.h"
#include "eigen/htribk.h"
#include "eigen/htridi.h"
#include "eigen/lanes.h"
#include "eigen/tql2.h"
#include "eigen/tqlrat.h"
#include "solver_cases.h"

namespace vandrolik::test {
namespace {

// The arguments of one call for one matrix: its arrays and ierr.
struct Arguments {
    std::vector<std::vector<double>> arrays;
};

struct LaneOutcome {
    std::string difference;  // "" when every lane agrees
    std::vector<std::int32_t> ierr;
};

// Runs call once per lane on doubles and once on the batch of all lanes, and
// compares every array and ierr lane by lane.  call(pointers, ierr) is a
// generic lambda, instantiated for double and for Lanes.
template <typename Call>
LaneOutcome compareLanes(const std::vector<Arguments>& perLane, const Call& call) {
    LaneOutcome outcome;
    const std::size_t count = perLane[0].arrays.size();

    std::vector<Arguments> scalar = perLane;
    for (Arguments& a : scalar) {
        std::vector<double*> p;
        for (auto& v : a.arrays) p.push_back(v.data());
        std::int32_t ierr = -7;
        call(p, ierr);
        outcome.ierr.push_back(ierr);
    }

    std::vector<std::vector<Lanes>> batch(count);
    for (std::size_t a = 0; a < count; ++a) {
        batch[a].resize(perLane[0].arrays[a].size());
        for (std::size_t k = 0; k < batch[a].size(); ++k)
            for (int l = 0; l < laneCount; ++l) setLane(batch[a][k], l, perLane[l].arrays[a][k]);
    }
    std::vector<Lanes*> p;
    p.reserve(batch.size());
    for (auto& v : batch) p.push_back(v.data());
    LaneErrors ierr;
    ierr.fill(-7);
    call(p, ierr);

    for (int l = 0; l < laneCount && outcome.difference.empty(); ++l) {
        const std::string where = "lane " + std::to_string(l) + ": ";
        if (ierr[l] != outcome.ierr[l]) {
            outcome.difference = where + "ierr " + std::to_string(ierr[l]) + " instead of "
                                 + std::to_string(outcome.ierr[l]);
        }
        for (std::size_t a = 0; a < count && outcome.difference.empty(); ++a) {
            std::vector<double> got(batch[a].size());
            for (std::size_t k = 0; k < got.size(); ++k) got[k] = lane(batch[a][k], l);
            const std::string d =
                firstDifference("array " + std::to_string(a), got, scalar[l].arrays[a]);
            if (!d.empty()) outcome.difference = where + d;
        }
    }
    return outcome;
}

// ---- The calls ----------------------------------------------------------------

// ch's arguments for matrix a: ar, ai, w, zr, zi, worke, worke2, worktau.
Arguments chArguments(const TestHermitian& a) {
    const std::size_t n = static_cast<std::size_t>(a.n);
    return {{a.ar, a.ai, filled(n + 1), filled(a.ar.size()), filled(a.ar.size()), filled(n + 1),
             filled(n + 1), filled(2 * n + 2)}};
}

LaneOutcome compareCh(const std::vector<TestHermitian>& matrices, std::int32_t matz) {
    std::vector<Arguments> args;
    args.reserve(matrices.size());
    for (const TestHermitian& a : matrices) args.push_back(chArguments(a));
    const std::int32_t nm = matrices[0].nm, n = matrices[0].n;
    return compareLanes(args, [=](auto& p, auto& ierr) {
        ch(nm, n, p[0], p[1], p[2], matz, p[3], p[4], p[5], p[6], p[7], ierr);
    });
}

LaneOutcome compareHtridi(const std::vector<TestHermitian>& matrices) {
    std::vector<Arguments> args;
    for (const TestHermitian& a : matrices) {
        const std::size_t n = static_cast<std::size_t>(a.n) + 1;
        args.push_back({{a.ar, a.ai, filled(n), filled(n), filled(n), filled(2 * n)}});
    }
    const std::int32_t nm = matrices[0].nm, n = matrices[0].n;
    return compareLanes(args, [=](auto& p, auto& ierr) {
        setErrors(ierr, 0);
        htridi(nm, n, p[0], p[1], p[2], p[3], p[4], p[5]);
    });
}

// htribk on the reduction of each matrix, on m random real columns.
LaneOutcome compareHtribk(const std::vector<TestHermitian>& matrices, std::int32_t m) {
    std::vector<Arguments> args;
    std::uint64_t seed = 90;
    for (TestHermitian a : matrices) {
        const std::size_t n = static_cast<std::size_t>(a.n);
        std::vector<double> d = filled(n), e = filled(n), e2 = filled(n), tau = filled(2 * n);
        htridi(a.nm, a.n, a.ar.data(), a.ai.data(), d.data(), e.data(), e2.data(), tau.data());
        TestRandom random(seed++);
        std::vector<double> zr = filled(a.ar.size());
        for (std::int32_t j = 1; j <= m; ++j)
            for (std::int32_t k = 1; k <= a.n; ++k) zr[a.at(k, j)] = random.uniform();
        args.push_back({{a.ar, a.ai, tau, zr, filled(zr.size())}});
    }
    const std::int32_t nm = matrices[0].nm, n = matrices[0].n;
    return compareLanes(args, [=](auto& p, auto& ierr) {
        setErrors(ierr, 0);
        htribk(nm, n, p[0], p[1], p[2], m, p[3], p[4]);
    });
}

LaneOutcome compareTqlrat(std::int32_t n, const std::vector<Tridiagonal>& matrices) {
    std::vector<Arguments> args;
    for (const Tridiagonal& t : matrices) {
        std::vector<double> e2 = t.e;
        for (std::int32_t i = 2; i <= n; ++i) e2[i - 1] = t.e[i - 1] * t.e[i - 1];
        args.push_back({{t.d, e2}});
    }
    return compareLanes(args, [=](auto& p, auto& ierr) { tqlrat(n, p[0], p[1], ierr); });
}

LaneOutcome compareTql2(std::int32_t nm, std::int32_t n, const std::vector<Tridiagonal>& matrices,
                        bool identity) {
    std::vector<Arguments> args;
    std::uint64_t seed = 70;
    for (const Tridiagonal& t : matrices) {
        TestRandom random(seed++);
        std::vector<double> z = filled(static_cast<std::size_t>(nm) * static_cast<std::size_t>(n));
        for (std::int32_t j = 1; j <= n; ++j)
            for (std::int32_t k = 1; k <= n; ++k)
                z[static_cast<std::size_t>(j - 1) * nm + (k - 1)] =
                    identity ? (k == j ? 1.0 : 0.0) : random.uniform();
        args.push_back({{t.d, t.e, z}});
    }
    return compareLanes(args, [=](auto& p, auto& ierr) { tql2(nm, n, p[0], p[1], p[2], ierr); });
}

// Every routine and ch on both paths for one batch of matrices.
void expectLanesAgree(const std::vector<TestHermitian>& matrices, const std::string& label) {
    for (const std::int32_t matz : {0, 1})
        EXPECT_EQ(compareCh(matrices, matz).difference, "") << label << ", ch matz " << matz;
    EXPECT_EQ(compareHtridi(matrices).difference, "") << label << ", htridi";
    const std::int32_t n = matrices[0].n;
    for (const std::int32_t m : {n, (n + 1) / 2})
        EXPECT_EQ(compareHtribk(matrices, m).difference, "") << label << ", htribk m " << m;
}

// ---- Lanes that disagree --------------------------------------------------------

enum class Kind { dense, diagonal, zeroRows, zeroNextToDiagonal, nan, infinity, tiny, pair };
constexpr Kind kinds[] = {Kind::dense, Kind::diagonal, Kind::zeroRows, Kind::zeroNextToDiagonal,
                          Kind::nan,   Kind::infinity, Kind::tiny,     Kind::pair};
constexpr int kindCount = sizeof kinds / sizeof kinds[0];

TestHermitian laneMatrix(Kind kind, std::int32_t n, std::uint64_t seed) {
    switch (kind) {
        case Kind::dense:
            return shapedHermitian(Shape::uniform, 16, n, seed);
        case Kind::diagonal:
            return diagonalHermitian(16, n);
        case Kind::zeroRows:
            return shapedHermitian(Shape::zeroRows, 16, n, seed);
        case Kind::zeroNextToDiagonal:
            return shapedHermitian(Shape::zeroNextToDiagonal, 16, n, seed);
        case Kind::nan:
        case Kind::infinity: {
            TestHermitian a = shapedHermitian(Shape::uniform, 16, n, seed);
            if (n > 1)
                a.re(n, n - 1) = kind == Kind::nan ? std::numeric_limits<double>::quiet_NaN()
                                                   : std::numeric_limits<double>::infinity();
            return a;
        }
        case Kind::tiny:
            return shapedHermitian(Shape::tiny, 16, n, seed);
        case Kind::pair:
            if (n == 16)
                return pairHamiltonian(1.0, 0.37 * static_cast<double>(seed % 29), 0.1, 0.2);
            return shapedHermitian(Shape::integers, 16, n, seed);
    }
    return {};
}

TEST(SolverLanes, LanesOfDifferentKindsEachTakeTheirOwnPath) {
    int batches = 0, failingNextToConverging = 0;
    for (const std::int32_t n : {2, 5, 16}) {
        for (int stride = 1; stride <= 3; ++stride) {
            for (int first = 0; first < kindCount; ++first) {
                std::vector<TestHermitian> matrices;
                std::string label = "order " + std::to_string(n) + ", kinds";
                for (int l = 0; l < laneCount; ++l) {
                    const int k = (first + l * stride) % kindCount;
                    matrices.push_back(laneMatrix(kinds[k], n, 100U * first + 10U * l + stride));
                    label += ' ';
                    label += std::to_string(k);
                }
                expectLanesAgree(matrices, label);
                // The batch is only a test of failing alone when some lanes
                // fail and others do not.
                const LaneOutcome values = compareCh(matrices, 0);
                bool someFail = false, someConverge = false;
                for (const std::int32_t e : values.ierr) (e != 0 ? someFail : someConverge) = true;
                if (someFail && someConverge) ++failingNextToConverging;
                ++batches;
            }
        }
    }
    std::printf("%d batches of %d lanes, %d with failing and converging lanes side by side\n",
                batches, laneCount, failingNextToConverging);
    EXPECT_GT(failingNextToConverging, 10);
}

TEST(SolverLanes, RandomMatricesOfEveryOrder) {
    int batches = 0;
    for (std::int32_t n = 1; n <= 20; ++n) {
        for (const Shape shape : {Shape::uniform, Shape::spreadScales, Shape::integers}) {
            std::vector<TestHermitian> matrices;
            matrices.reserve(laneCount);
            for (int l = 0; l < laneCount; ++l)
                matrices.push_back(shapedHermitian(shape, n <= 16 ? 16 : 20, n,
                                                   1000U * static_cast<std::uint64_t>(n) + l));
            expectLanesAgree(matrices,
                             std::string(shapeName(shape)) + ", order " + std::to_string(n));
            ++batches;
        }
    }
    std::printf("%d batches of random matrices\n", batches);
}

// The program's matrices: neighbouring sweep points (as the sweep batches
// them) and points far apart.
TEST(SolverLanes, PairHamiltonians) {
    const double exchanges[] = {1.0, -1.0, 0.25};
    int batches = 0;
    for (const double J : exchanges) {
        for (const double start : {0.0, 0.0001, 4.9996, 9.9999}) {
            for (const double step : {0.0001, 0.001, 1.3}) {
                std::vector<TestHermitian> matrices;
                matrices.reserve(laneCount);
                for (int l = 0; l < laneCount; ++l)
                    matrices.push_back(pairHamiltonian(J, start + l * step, 0.1, 0.2));
                expectLanesAgree(matrices, "J " + std::to_string(J) + ", D1 from "
                                               + std::to_string(start) + " by "
                                               + std::to_string(step));
                ++batches;
            }
        }
    }
    std::printf("%d batches of pair Hamiltonians\n", batches);
}

// The QL iterations alone on tridiagonal matrices with zeros at different
// places in different lanes, so that the lanes split at different m, and a
// NaN in one lane's d, so that its iteration fails while the others go on.
TEST(SolverLanes, QlIterationsWithDifferentSplittingPoints) {
    int batches = 0, failing = 0;
    for (std::int32_t n = 1; n <= 20; ++n) {
        for (int variant = 0; variant < 4; ++variant) {
            std::vector<Tridiagonal> matrices;
            for (int l = 0; l < laneCount; ++l) {
                const std::int32_t kind = (variant + l) % 4;
                Tridiagonal t = randomTridiagonal(n, kind, 500U * n + 10U * variant + l);
                if (variant == 3 && l == laneCount - 1) {
                    t.d[static_cast<std::size_t>((n + 1) / 2 - 1)] =
                        std::numeric_limits<double>::quiet_NaN();
                }
                matrices.push_back(t);
            }
            const std::string label =
                "order " + std::to_string(n) + ", variant " + std::to_string(variant);
            const LaneOutcome values = compareTqlrat(n, matrices);
            EXPECT_EQ(values.difference, "") << label << ", tqlrat";
            for (const bool identity : {true, false}) {
                const LaneOutcome vectors = compareTql2(20, n, matrices, identity);
                EXPECT_EQ(vectors.difference, "")
                    << label << ", tql2 " << (identity ? "identity" : "random z");
            }
            for (const std::int32_t e : values.ierr) failing += e != 0 ? 1 : 0;
            ++batches;
        }
    }
    std::printf("%d batches of tridiagonal matrices, %d failing lanes\n", batches, failing);
    EXPECT_GT(failing, 10);
}

}  // namespace
}  // namespace vandrolik::test
