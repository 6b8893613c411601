// The solver entry on the eigenvalue path: small cases with known spectra,
// the order check, non-finite data, and random Hermitian matrices against an
// independent reference.
#include "eigen/ch.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "ch_call.h"
#include "eigen/htridi.h"
#include "support/hermitian_test_matrices.h"
#include "support/jacobi_hermitian.h"

namespace vandrolik::test {
namespace {

using cd = std::complex<double>;

double largestMagnitude(const std::vector<double>& v) {
    double m = 0.0;
    for (double x : v) m = std::max(m, std::abs(x));
    return m;
}

// max |w(k) - expected(k)| over k = 1..n.
double largestDifference(const ChCall& call, const std::vector<double>& expected) {
    double m = 0.0;
    for (std::size_t k = 0; k < expected.size(); ++k)
        m = std::max(m, std::abs(call.w[k] - expected[k]));
    return m;
}

bool ascending(const ChCall& call) {
    for (std::int32_t k = 1; k < call.a.n; ++k)
        if (!(call.wAt(k) <= call.wAt(k + 1))) return false;
    return true;
}

// 3*I + u*u^H of order 6: eigenvalue 3 five times (the complement of u) and
// 3 + |u|^2 = 12.25 once.
std::vector<cd> rankOneUpdateRows() {
    const cd u[] = {{1, 0}, {0, 1}, {1, 1}, {0.5, 0}, {-1, 0}, {0, 2}};
    std::vector<cd> rows;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j <= i; ++j) rows.push_back((i == j ? 3.0 : 0.0) + u[i] * std::conj(u[j]));
    return rows;
}

struct SmallCase {
    const char* name;
    std::int32_t n;
    std::vector<cd> lowerByRows;   // (1,1), (2,1), (2,2), (3,1), ...
    std::vector<double> expected;  // empty: the Jacobi reference
};

const SmallCase smallCases[] = {
    {"order one", 1, {2.5}, {2.5}},
    // (a + c)/2 -+ sqrt(((a - c)/2)^2 + |b|^2) with a = 1, c = -2, |b| = 5.
    {"order two", 2, {1.0, {3, 4}, -2.0}, {-0.5 - std::sqrt(27.25), -0.5 + std::sqrt(27.25)}},
    {"diagonal", 5, {3, 0, -1, 0, 0, 2, 0, 0, 0, -1, 0, 0, 0, 0, 0}, {-1, -1, 0, 2, 3}},
    {"zero", 4, std::vector<cd>(10), {0, 0, 0, 0}},
    {"multiple of the identity", 4, {2.5, 0, 2.5, 0, 0, 2.5, 0, 0, 0, 2.5}, {2.5, 2.5, 2.5, 2.5}},
    {"repeated eigenvalue", 6, rankOneUpdateRows(), {3, 3, 3, 3, 3, 12.25}},
    // Row 4 is zero next to the diagonal: its reflection takes the f = 0 branch.
    {"zero next to the diagonal",
     4,
     {0.5, {0.25, -0.5}, -0.75, {1, 0.5}, {-0.25, 0.125}, 0.3, {0.6, -0.2}, {-0.4, 0.9}, 0, 1.2},
     {}},
    // The scaled element next to the diagonal of row 3 has subnormal squares.
    {"tiny next to the diagonal",
     3,
     {0.5, {0.25, -0.5}, -0.75, {0.75, 0.5}, {1e-160, -2e-160}, 0.3},
     {}},
    // Rows 3, 4 are uncoupled from rows 1, 2: pass 3 finds a row of zeros.
    {"uncoupled blocks", 4, {0.5, {0.25, -0.5}, -0.75, 0, 0, 0.3, 0, 0, {0.6, -0.2}, 1.2}, {}},
};

TEST(ChSmallCases, EigenvaluesMatchTheKnownSpectrum) {
    for (const SmallCase& c : smallCases) {
        SCOPED_TRACE(c.name);
        ChCall call(hermitianFromRows(c.n + 1, c.n, c.lowerByRows));
        const std::vector<double> expected = c.expected.empty() ? jacobiHermitianEigenvalues(
                                                 call.a.dense(), static_cast<std::size_t>(c.n))
                                                                : c.expected;
        call.run(0);

        ASSERT_EQ(call.ierr, 0);
        const double error = largestDifference(call, expected);
        const double bound = 1e-14 * std::max(1.0, largestMagnitude(expected));
        std::printf("%-28s max |w - expected| = %.3g\n", c.name, error);
        EXPECT_LE(error, bound);
        EXPECT_TRUE(ascending(call));
        EXPECT_EQ(call.eAt(1), 0.0);  // e survives; e2 is consumed by the iteration
        EXPECT_TRUE(call.tailsIntact());
        EXPECT_TRUE(call.a.guardsIntact());
        EXPECT_TRUE(guardedFrom(call.zr, 0) && guardedFrom(call.zi, 0));
    }
}

TEST(ChSmallCases, OrderOneLeavesItsTrivialReduction) {
    ChCall call(hermitianFromRows(3, 1, {-1.75}));
    call.run(0);
    EXPECT_EQ(call.ierr, 0);
    EXPECT_EQ(call.wAt(1), -1.75);
    EXPECT_EQ(call.eAt(1), 0.0);
    EXPECT_EQ(call.e2At(1), 0.0);
    EXPECT_EQ(call.tauAt(1, 1), 1.0);
    EXPECT_EQ(call.tauAt(2, 1), 0.0);
    EXPECT_EQ(call.a.re(1, 1), -1.75);
    EXPECT_EQ(call.a.im(1, 1), 0.0);
    EXPECT_TRUE(call.tailsIntact());
    EXPECT_TRUE(call.a.guardsIntact());
}

// Storage of nm x (nm + 1) filled with arbitrary bits, so that any write shows.
struct OrderCheck {
    static constexpr std::int32_t nm = 16;
    std::vector<double> ar, ai, w, zr, zi, worke, worke2, worktau;

    OrderCheck() {
        TestRandom random(17);
        auto fill = [&random](std::size_t size) {
            std::vector<double> v(size);
            for (double& x : v) x = random.uniform();
            return v;
        };
        const std::size_t square = static_cast<std::size_t>(nm) * (nm + 1);
        ar = fill(square), ai = fill(square), zr = fill(square), zi = fill(square);
        w = fill(nm + 1), worke = fill(nm + 1), worke2 = fill(nm + 1), worktau = fill(2 * nm + 2);
    }
    std::int32_t run(std::int32_t n) {
        std::int32_t ierr = 12345;
        ch(nm, n, ar.data(), ai.data(), w.data(), 0, zr.data(), zi.data(), worke.data(),
           worke2.data(), worktau.data(), ierr);
        return ierr;
    }
    bool sameAs(const OrderCheck& o) const {
        return sameBits(ar, o.ar) && sameBits(ai, o.ai) && sameBits(w, o.w) && sameBits(zr, o.zr)
               && sameBits(zi, o.zi) && sameBits(worke, o.worke) && sameBits(worke2, o.worke2)
               && sameBits(worktau, o.worktau);
    }
};

TEST(ChOrderCheck, RejectedOrUnusableOrdersTouchNothing) {
    struct Case {
        std::int32_t n;
        std::int32_t ierr;
    };
    const Case cases[] = {{17, 170}, {0, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        OrderCheck check;
        const OrderCheck before = check;
        EXPECT_EQ(check.run(c.n), c.ierr);
        EXPECT_TRUE(check.sameAs(before));
    }
}

TEST(ChOrderCheck, OrderEqualToTheRowDimensionIsAccepted) {
    TestRandom random(3);
    ChCall call(randomHermitian(16, 16, random));
    const std::vector<double> reference = jacobiHermitianEigenvalues(call.a.dense(), 16);
    call.run(0);
    EXPECT_EQ(call.ierr, 0);
    EXPECT_LE(largestDifference(call, reference), 1e-12 * largestMagnitude(reference));
}

// A NaN or an infinity anywhere below the diagonal reaches, through the
// reduction, every element of the block it lies in; the tolerance c of the
// first eigenvalue is then NaN, no subdiagonal element compares as
// negligible, the search settles on m = n, and every convergence test fails
// until the iteration limit.
TEST(ChNonFinite, IterationLimitEndsTheWorkAndNothingOutsideTheOrderIsTouched) {
    struct Case {
        const char* name;
        std::int32_t i, j;
        cd value;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"NaN real part", 3, 1, {nan, 0.5}},
        {"NaN imaginary part", 6, 5, {0.5, nan}},
        {"infinite element", 4, 2, {HUGE_VAL, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRandom random(5);
        ChCall call(randomHermitian(9, 6, random));
        call.a.set(c.i, c.j, c.value);
        call.run(0);
        std::printf("%-20s ierr = %d\n", c.name, call.ierr);
        EXPECT_GE(call.ierr, 1);
        EXPECT_LE(call.ierr, 6);
        EXPECT_TRUE(call.tailsIntact());
        EXPECT_TRUE(call.a.guardsIntact());
        EXPECT_TRUE(guardedFrom(call.zr, 0) && guardedFrom(call.zi, 0));
    }
}

TEST(ChNonFinite, SuccessAfterAFailureReportsZero) {
    TestRandom random(11);
    const TestHermitian good = randomHermitian(8, 8, random);
    TestHermitian bad = good;
    bad.set(5, 2, {std::nan(""), 0.0});

    ChCall call(bad);
    call.run(0);
    ASSERT_NE(call.ierr, 0);
    call.a = good;
    call.run(0);
    EXPECT_EQ(call.ierr, 0);

    std::int32_t ierr = 0;
    OrderCheck tooLarge;
    ierr = tooLarge.run(17);
    ASSERT_EQ(ierr, 170);
    call.ierr = ierr;
    call.a = good;
    call.run(0);
    EXPECT_EQ(call.ierr, 0);
}

// Random matrices of every order up to 16, in storage of row dimension 16 and
// 20, against the Jacobi reference.  The bound allows the reduction and the
// iteration an error of some hundred rounding units of the largest
// eigenvalue; the measured error is logged.
TEST(ChRandomHermitian, EigenvaluesAgreeWithTheReferenceAndOnlyTheContractIsWritten) {
    for (std::int32_t nm : {16, 20}) {
        double worst = 0.0;
        std::int32_t worstOrder = 0;
        for (std::int32_t n = 1; n <= 16; ++n) {
            SCOPED_TRACE(testing::Message() << "nm " << nm << ", n " << n);
            TestRandom random(static_cast<std::uint64_t>(1000 * nm + n));
            ChCall call(randomHermitian(nm, n, random));
            const std::vector<double> reference =
                jacobiHermitianEigenvalues(call.a.dense(), static_cast<std::size_t>(n));

            // The reduction on its own, for what the eigenvalue path must keep.
            TestHermitian reduced = call.a;
            std::vector<double> d(n), e(n), e2(n), tau(2 * static_cast<std::size_t>(n));
            htridi(nm, n, reduced.ar.data(), reduced.ai.data(), d.data(), e.data(), e2.data(),
                   tau.data());

            call.run(0);
            ASSERT_EQ(call.ierr, 0);
            const double error = largestDifference(call, reference) / largestMagnitude(reference);
            if (error > worst) worst = error, worstOrder = n;
            EXPECT_LE(error, 1e-12);
            EXPECT_TRUE(ascending(call));
            EXPECT_TRUE(call.tailsIntact());
            EXPECT_TRUE(call.a.guardsIntact());
            EXPECT_TRUE(guardedFrom(call.zr, 0) && guardedFrom(call.zi, 0));
            EXPECT_TRUE(std::equal(e.begin(), e.end(), call.worke.begin()));
            EXPECT_TRUE(std::equal(tau.begin(), tau.end(), call.worktau.begin()));
            EXPECT_TRUE(sameBits(reduced.ar, call.a.ar) && sameBits(reduced.ai, call.a.ai));
        }
        std::printf("nm = %d: largest max |w - reference| / max |w| = %.3g (order %d)\n", nm, worst,
                    worstOrder);
    }
}

// Any non-zero matz takes the eigenvector path, which needs the identity in
// rows 1..n of zr to start from; the eigenvalues agree with those of the
// eigenvalue path to rounding, and the vectors satisfy A z = w z.
TEST(ChVectorBranch, AnyNonZeroMatzStartsTheVectorsFromTheIdentity) {
    TestRandom random(23);
    const TestHermitian matrix = randomHermitian(10, 7, random);
    ChCall values(matrix);
    values.run(0);
    ASSERT_EQ(values.ierr, 0);
    const std::vector<cd> a = matrix.dense();

    for (std::int32_t matz : {1, 2, -1}) {
        SCOPED_TRACE(matz);
        ChCall call(matrix);
        call.run(matz);
        ASSERT_EQ(call.ierr, 0);
        const double scale =
            largestMagnitude(std::vector<double>(values.w.begin(), values.w.begin() + 7));
        EXPECT_LE(
            largestDifference(call, std::vector<double>(values.w.begin(), values.w.begin() + 7)),
            1e-13 * scale);
        double residual = 0.0;
        for (std::int32_t j = 1; j <= 7; ++j) {
            for (std::int32_t i = 1; i <= 7; ++i) {
                cd sum = 0.0;
                for (std::int32_t k = 1; k <= 7; ++k) {
                    const std::size_t at = matrix.at(k, j);
                    sum += a[static_cast<std::size_t>(k - 1) * 7 + (i - 1)]
                           * cd(call.zr[at], call.zi[at]);
                }
                const std::size_t at = matrix.at(i, j);
                residual =
                    std::max(residual, std::abs(sum - call.wAt(j) * cd(call.zr[at], call.zi[at])));
            }
        }
        std::printf("matz = %d: max |A z - w z| = %.3g\n", matz, residual);
        EXPECT_LE(residual, 1e-12 * scale);
        // Rows 8..10 of the vectors are never written.
        for (std::int32_t j = 1; j <= 7; ++j)
            for (std::int32_t i = 8; i <= 10; ++i)
                EXPECT_TRUE(isGuard(call.zr[matrix.at(i, j)]) && isGuard(call.zi[matrix.at(i, j)]));
    }
}

}  // namespace
}  // namespace vandrolik::test
