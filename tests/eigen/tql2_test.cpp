// The implicit QL iteration alone, on tridiagonal matrices given directly.
#include "eigen/tql2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "support/same_bits.h"

namespace vandrolik {
namespace {

// Rows below n in z must come back bit for bit as they went in.
using test::finiteGuard;
using test::sameBits;

// z of row dimension nm with the identity of order n in its leading part and
// the guard everywhere else, over the given number of columns.
std::vector<double> guardedIdentity(std::int32_t nm, std::int32_t n, std::int32_t columns) {
    std::vector<double> z(static_cast<std::size_t>(nm) * columns, finiteGuard);
    for (std::int32_t j = 0; j < n; ++j) {
        for (std::int32_t k = 0; k < n; ++k) z[j * nm + k] = 0.0;
        z[j * nm + j] = 1.0;
    }
    return z;
}

struct Case {
    const char* name;
    std::int32_t n;
    std::vector<double> d, e;  // e(1) first; e(1) is not used
    std::vector<double> z;     // n x n, column by column
    std::vector<double> wantD;
    std::vector<double> wantZ;
    double tol;       // 0: bit for bit
    bool eUntouched;  // n = 1 leaves e exactly as it was
};

const double kR = 1.0 / std::sqrt(2.0);

const Case cases[] = {
    // Returns at once: d is the eigenvalue, z and e as they were.
    {"order one", 1, {4.5}, {7.75}, {3.0}, {4.5}, {3.0}, 0.0, true},
    // p = 0 / -2 is a negative zero, so r' = -1 and the shift is the root 0
    // below g = 1; the rotation then gives these columns and not their
    // negatives.
    {"negative zero p",
     2,
     {1.0, 1.0},
     {0.0, -1.0},
     {1.0, 0.0, 0.0, 1.0},
     {0.0, 2.0},
     {kR, kR, -kR, kR},
     1e-15,
     false},
    // No coupling: no rotation at all, only the sort, which moves whole
    // columns of z (rows 2, 4, 3, 1 of the diagonal end up in that order).
    {"zero subdiagonal",
     4,
     {5.0, -1.0, 5.0, 0.0},
     {0.0, 0.0, 0.0, 0.0},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
     {-1.0, 0.0, 5.0, 5.0},
     {5, 6, 7, 8, 13, 14, 15, 16, 9, 10, 11, 12, 1, 2, 3, 4},
     0.0,
     false},
    // The tolerance b = 100*eps set at l = 1 is kept at l = 2, where
    // (1 + 1e-16)*eps alone would be smaller than the coupling 1e-16 of rows 2
    // and 3: that coupling counts as negligible, so no rotation touches z.
    {"tolerance kept from a larger value",
     3,
     {100.0, 1.0, 2.0},
     {0.0, 0.0, 1e-16},
     {1, 0, 0, 0, 1, 0, 0, 0, 1},
     {1.0, 2.0, 100.0},
     {0, 1, 0, 0, 0, 1, 1, 0, 0},
     0.0,
     false},
};

TEST(Tql2, SmallCases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t n = c.n;
        const std::int32_t nm = n + 1;
        std::vector<double> d = c.d, e = c.e;
        std::vector<double> z(static_cast<std::size_t>(nm) * n, finiteGuard);
        for (std::int32_t j = 0; j < n; ++j)
            for (std::int32_t k = 0; k < n; ++k) z[j * nm + k] = c.z[j * n + k];
        std::int32_t ierr = 77;

        tql2(nm, n, d.data(), e.data(), z.data(), ierr);

        EXPECT_EQ(ierr, 0);
        for (std::int32_t i = 0; i < n; ++i) {
            if (c.tol == 0.0)
                EXPECT_TRUE(sameBits(d[i], c.wantD[i])) << "d(" << i + 1 << ") = " << d[i];
            else
                EXPECT_NEAR(d[i], c.wantD[i], c.tol) << "d(" << i + 1 << ")";
        }
        for (std::int32_t j = 0; j < n; ++j) {
            for (std::int32_t k = 0; k < n; ++k) {
                const double got = z[j * nm + k];
                const double want = c.wantZ[j * n + k];
                if (c.tol == 0.0)
                    EXPECT_TRUE(sameBits(got, want))
                        << "z(" << k + 1 << ", " << j + 1 << ") = " << got;
                else
                    EXPECT_NEAR(got, want, c.tol) << "z(" << k + 1 << ", " << j + 1 << ")";
            }
            EXPECT_TRUE(sameBits(z[j * nm + n], finiteGuard)) << "row n + 1 of column " << j + 1;
        }
        if (c.eUntouched) {
            for (std::int32_t i = 0; i < n; ++i) EXPECT_TRUE(sameBits(e[i], c.e[i]));
        }
    }
}

// A random tridiagonal matrix of order 16 with z = I: the columns of z must be
// orthonormal eigenvectors of T, for d ascending.
// A coupling counts as negligible up to the fixed tolerance
// 2^-55 - 2^-106 times |d(l)| + |e(l)|, and not one unit beyond it: with
// d = (1, 2) the sum is 1, so a coupling of exactly the tolerance leaves z
// the identity, bit for bit, while the next double above it is rotated away
// and leaves a trace of about its size in z.  The machine epsilon 2^-52, or
// 2^-55 itself (four units above), would take both for negligible.
TEST(Tql2, NegligibleUpToTheFixedToleranceExactly) {
    const double tolerance = 0x1p-55 - 0x1p-106;
    for (const double coupling : {tolerance, std::nextafter(tolerance, 1.0)}) {
        SCOPED_TRACE(coupling);
        std::vector<double> d = {1.0, 2.0}, e = {0.0, coupling};
        std::vector<double> z = {1.0, 0.0, 0.0, 1.0};
        std::int32_t ierr = 77;
        tql2(2, 2, d.data(), e.data(), z.data(), ierr);
        EXPECT_EQ(ierr, 0);
        const bool rotated = z[1] != 0.0 || z[2] != 0.0;
        EXPECT_EQ(rotated, coupling > tolerance);
        if (rotated) {
            EXPECT_NEAR(std::abs(z[1]), coupling, 1e-3 * coupling);
        }
    }
}

TEST(Tql2, RandomTridiagonalGivesOrthonormalEigenvectors) {
    constexpr std::int32_t n = 16;
    constexpr std::int32_t nm = 18;
    std::mt19937_64 gen(20261216);
    std::uniform_real_distribution<double> uni(-1.0, 1.0);
    double worstResidual = 0.0, worstOrth = 0.0;
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<double> d0(n), e0(n);
        for (std::int32_t i = 0; i < n; ++i) {
            d0[i] = 10.0 * uni(gen);
            e0[i] = i == 0 ? 0.0 : 10.0 * uni(gen);
        }
        std::vector<double> d = d0, e = e0;
        std::vector<double> z = guardedIdentity(nm, n, n);
        std::int32_t ierr = -1;
        tql2(nm, n, d.data(), e.data(), z.data(), ierr);
        ASSERT_EQ(ierr, 0);
        EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));

        double wmax = 0.0;
        for (double v : d) wmax = std::max(wmax, std::abs(v));
        double residual = 0.0, orth = 0.0;
        for (std::int32_t j = 0; j < n; ++j) {
            const double* zj = &z[static_cast<std::size_t>(j) * nm];
            for (std::int32_t k = 0; k < n; ++k) {
                // (T z)_k with T(k, k) = d0(k) and T(k, k - 1) = e0(k).
                double tz = d0[k] * zj[k];
                if (k > 0) tz += e0[k] * zj[k - 1];
                if (k + 1 < n) tz += e0[k + 1] * zj[k + 1];
                residual = std::max(residual, std::abs(tz - d[j] * zj[k]));
            }
            for (std::int32_t i = 0; i <= j; ++i) {
                double dot = 0.0;
                for (std::int32_t k = 0; k < n; ++k) dot += z[i * nm + k] * zj[k];
                orth = std::max(orth, std::abs(dot - (i == j ? 1.0 : 0.0)));
            }
            for (std::int32_t k = n; k < nm; ++k) EXPECT_TRUE(sameBits(zj[k], finiteGuard));
        }
        worstResidual = std::max(worstResidual, residual / wmax);
        worstOrth = std::max(worstOrth, orth);
    }
    std::printf("order 16, 20 matrices: residual %.3g x max|w|, orthonormality %.3g\n",
                worstResidual, worstOrth);
    // Rotations are backward stable: a few n * 2^-53 relative to the norm.
    EXPECT_LT(worstResidual, 1e-13);
    EXPECT_LT(worstOrth, 1e-13);
}

// Values that are not numbers, or infinite, make the iteration meaningless
// but must not make it leave rows and columns 1..n.  Here the first sweep
// leaves a NaN in e(n), so for l = 2 no subdiagonal element qualifies as
// negligible and the search stops at n by its bound.  Past n, d and e carry
// a NaN and then a zero (a runaway search would stop on the zero and sweep
// outside), z two extra columns and one extra row.
TEST(Tql2, NonFiniteDataStayInsideTheArrays) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Data {
        std::vector<double> d, e;
    };
    const Data data[] = {
        {{nan, 1.0, inf}, {0.0, inf, inf}},
        {{1.0, nan, 2.0, -1.0}, {0.0, 1.0, 1.0, nan}},
        {{0.0, inf, -inf, 3.0}, {0.0, 1.0, 2.0, 1.0}},
    };
    for (const Data& c : data) {
        const std::int32_t n = static_cast<std::int32_t>(c.d.size());
        const std::int32_t nm = n + 1;
        std::vector<double> d = c.d, e = c.e;
        d.insert(d.end(), {nan, 0.0});
        e.insert(e.end(), {nan, 0.0});
        std::vector<double> z = guardedIdentity(nm, n, n + 2);
        std::int32_t ierr = -1;
        tql2(nm, n, d.data(), e.data(), z.data(), ierr);
        EXPECT_GE(ierr, 0);
        EXPECT_LE(ierr, n);
        for (std::int32_t i = n; i < n + 2; ++i) {
            EXPECT_TRUE(sameBits(d[i], i == n ? nan : 0.0)) << "d(" << i + 1 << ")";
            EXPECT_TRUE(sameBits(e[i], i == n ? nan : 0.0)) << "e(" << i + 1 << ")";
        }
        for (std::int32_t j = 0; j < n + 2; ++j) {
            for (std::int32_t k = 0; k < nm; ++k) {
                if (j >= n || k >= n) {
                    EXPECT_TRUE(sameBits(z[j * nm + k], finiteGuard));
                }
            }
        }
    }
}

}  // namespace
}  // namespace vandrolik
