// The vector branch of the solver entry when the implicit QL iteration fails.
//
// The iteration does not run out of its 30 iterations on any matrix we know
// of: for finite data the shift converges within a few iterations, and a NaN
// that reaches e(l) fails the test for another iteration, which ends the
// iteration for that l.
// The steps of the solver entry take the iteration as a parameter
// (eigen/ch_steps.h); here they run with a stand-in for tql2 that reports a
// failure, or success, on demand.  What is checked is the contract of the
// solver entry around the call: the identity goes in, ierr comes back
// unchanged, and the back-transformation runs only after success.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ch_call.h"
#include "eigen/ch_steps.h"
#include "support/hermitian_test_matrices.h"

namespace vandrolik {
namespace {

struct StandIn {
    std::int32_t report = 0;  // the ierr to return
    int calls = 0;
    bool identityGiven = true;
    std::int32_t nm = 0, n = 0;
    const double* d = nullptr;
    const double* e = nullptr;
};
StandIn standIn;

// What the stand-in leaves: d descending (a failed iteration leaves it
// unsorted), rows 1..n of z a recognisable pattern.
double pattern(std::int32_t k, std::int32_t j) { return 0.125 * k - 0.5 * j; }

// The stand-in, called as the solver entry calls tql2, writes its arrays.
// NOLINTNEXTLINE(readability-non-const-parameter)
void standInTql2(std::int32_t nm, std::int32_t n, double* d, double* e, double* z,
                 std::int32_t& ierr) {
    ++standIn.calls;
    standIn.nm = nm;
    standIn.n = n;
    standIn.d = d;
    standIn.e = e;
    for (std::int32_t j = 1; j <= n; ++j) {
        for (std::int32_t k = 1; k <= n; ++k) {
            double& zkj = z[static_cast<std::size_t>(j - 1) * nm + (k - 1)];
            if (zkj != (k == j ? 1.0 : 0.0)) standIn.identityGiven = false;
            zkj = pattern(k, j);
        }
        d[j - 1] = -static_cast<double>(j);
    }
    ierr = standIn.report;
}

// The solver entry's steps on the call's arrays, with the stand-in.
void runWithStandIn(test::ChCall& c, std::int32_t matz) {
    chSteps(standInTql2, c.a.nm, c.a.n, c.a.ar.data(), c.a.ai.data(), c.w.data(), matz, c.zr.data(),
            c.zi.data(), c.worke.data(), c.worke2.data(), c.worktau.data(), c.ierr);
}

using test::ChCall;
using test::isGuard;

TEST(ChVectorFailure, FailureOfTheIterationEndsTheCallBeforeTheBackTransformation) {
    struct Case {
        std::int32_t report;
        bool transformed;
    };
    const Case cases[] = {{3, false}, {1, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        constexpr std::int32_t n = 5, nm = 7;
        test::TestRandom random(9);
        ChCall call(test::randomHermitian(nm, n, random));
        standIn = StandIn{};
        standIn.report = c.report;
        runWithStandIn(call, 1);

        ASSERT_EQ(standIn.calls, 1);
        EXPECT_TRUE(standIn.identityGiven);
        EXPECT_EQ(standIn.nm, nm);
        EXPECT_EQ(standIn.n, n);
        EXPECT_EQ(standIn.d, call.w.data());
        EXPECT_EQ(standIn.e, call.worke.data());
        EXPECT_EQ(call.ierr, c.report);
        for (std::int32_t j = 1; j <= n; ++j) {
            EXPECT_EQ(call.wAt(j), -static_cast<double>(j)) << "w is not sorted after the call";
            bool ziWritten = false, zrAsLeft = true;
            for (std::int32_t k = 1; k <= n; ++k) {
                const std::size_t at = call.a.at(k, j);
                ziWritten = ziWritten || !isGuard(call.zi[at]);
                zrAsLeft = zrAsLeft && call.zr[at] == pattern(k, j);
            }
            EXPECT_EQ(ziWritten, c.transformed) << "column " << j;
            EXPECT_EQ(zrAsLeft, !c.transformed) << "column " << j;
        }
    }
}

}  // namespace
}  // namespace vandrolik
