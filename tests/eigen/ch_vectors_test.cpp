// The solver entry on the eigenvector path: exact small cases, random
// Hermitian matrices, a real symmetric matrix, a repeated eigenvalue and
// non-finite data.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "ch_call.h"
#include "eigen/ch.h"
#include "support/hermitian_test_matrices.h"

namespace vandrolik::test {
namespace {

using cd = std::complex<double>;

// Component k of eigenvector j, 1-based.
cd component(const ChCall& call, std::int32_t k, std::int32_t j) {
    const std::size_t at = call.a.at(k, j);
    return {call.zr[at], call.zi[at]};
}

// How well the vectors of one call solve the eigenproblem of the matrix a:
// residual = max over j, k of |(A z(j) - w(j) z(j))_k| / max |w|, and
// orthonormality = max over i, j of |z(i)^H z(j) - delta(i, j)|.
struct Quality {
    double residual = 0.0;
    double orthonormality = 0.0;
};

Quality measure(const TestHermitian& a, const ChCall& call) {
    const std::int32_t n = a.n;
    const std::vector<cd> dense = a.dense();
    double wmax = 0.0;
    for (std::int32_t j = 1; j <= n; ++j) wmax = std::max(wmax, std::abs(call.wAt(j)));
    Quality q;
    for (std::int32_t j = 1; j <= n; ++j) {
        for (std::int32_t r = 1; r <= n; ++r) {
            cd az = 0.0;
            for (std::int32_t k = 1; k <= n; ++k)
                az += dense[static_cast<std::size_t>(k - 1) * n + (r - 1)] * component(call, k, j);
            q.residual = std::max(q.residual, std::abs(az - call.wAt(j) * component(call, r, j)));
        }
        for (std::int32_t i = 1; i <= j; ++i) {
            cd dot = 0.0;
            for (std::int32_t k = 1; k <= n; ++k)
                dot += std::conj(component(call, k, i)) * component(call, k, j);
            q.orthonormality = std::max(q.orthonormality, std::abs(dot - (i == j ? 1.0 : 0.0)));
        }
    }
    q.residual /= wmax;
    return q;
}

// Rows n + 1..nm of every column of zr and zi still hold the guard.
bool vectorTailsIntact(const ChCall& call) {
    for (std::int32_t j = 1; j <= call.a.n; ++j)
        for (std::int32_t k = call.a.n + 1; k <= call.a.nm; ++k)
            if (!isGuard(call.zr[call.a.at(k, j)]) || !isGuard(call.zi[call.a.at(k, j)]))
                return false;
    return true;
}

// Real diagonal matrices: no reflection and no rotation, so the result is
// exact.  w is the sorted diagonal, column j of zr the unit vector of the row
// whose element became w(j) (equal values never exchanged, so 3, 3, 1 gives
// rows 3, 2, 1), and every zi(k, j) = -(zr(k, j) * 0), a negative zero.
// Order one is the same case with nothing to sort.
struct DiagonalCase {
    std::vector<double> diagonal;
    std::vector<double> w;
    std::vector<std::int32_t> rows;
};

const DiagonalCase diagonalCases[] = {
    {{2.5}, {2.5}, {1}},
    {{2, 1, 1}, {1, 1, 2}, {2, 3, 1}},
    {{3, 3, 1}, {1, 3, 3}, {3, 2, 1}},
    {{5, -1, 5, 0}, {-1, 0, 5, 5}, {2, 4, 3, 1}},
};

TEST(ChVectorsExact, DiagonalMatricesGiveSortedUnitVectors) {
    for (const DiagonalCase& c : diagonalCases) {
        const std::int32_t n = static_cast<std::int32_t>(c.diagonal.size());
        SCOPED_TRACE(testing::Message()
                     << "order " << n << ", diagonal starting " << c.diagonal[0]);
        TestHermitian a = zeroHermitian(n + 2, n);
        for (std::int32_t i = 1; i <= n; ++i) a.re(i, i) = c.diagonal[i - 1];
        ChCall call(a);
        call.run(1);

        EXPECT_EQ(call.ierr, 0);
        for (std::int32_t j = 1; j <= n; ++j) {
            EXPECT_EQ(call.wAt(j), c.w[j - 1]) << "w(" << j << ")";
            for (std::int32_t k = 1; k <= n; ++k) {
                const cd z = component(call, k, j);
                EXPECT_EQ(z.real(), k == c.rows[j - 1] ? 1.0 : 0.0)
                    << "zr(" << k << ", " << j << ")";
                EXPECT_EQ(z.imag(), 0.0) << "zi(" << k << ", " << j << ")";
                EXPECT_TRUE(std::signbit(z.imag())) << "zi(" << k << ", " << j << ")";
            }
        }
        EXPECT_TRUE(vectorTailsIntact(call));
        EXPECT_TRUE(call.tailsIntact());
    }
}

// Random Hermitian matrices of order 16, in storage of row dimension 16 and
// 20, with every matz that takes the vector path.  Backward-stable
// reductions and rotations leave residuals and orthonormality errors of a few
// n times the rounding unit 1.1e-16; 1e-12 leaves a wide margin while still
// catching any wrong sign, phase or index.  The eigenvalues must agree with
// those of the eigenvalue path to rounding.
TEST(ChVectorsRandom, OrthonormalEigenvectorsOfOrderSixteen) {
    constexpr std::int32_t n = 16;
    for (std::int32_t nm : {16, 20}) {
        Quality worst;
        double worstAgreement = 0.0;
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            TestRandom random(100 * static_cast<std::uint64_t>(nm) + seed);
            const TestHermitian a = randomHermitian(nm, n, random);
            ChCall values(a);
            values.run(0);
            ASSERT_EQ(values.ierr, 0);

            for (std::int32_t matz : {1, 2, -1}) {
                SCOPED_TRACE(testing::Message()
                             << "nm " << nm << ", seed " << seed << ", matz " << matz);
                ChCall call(a);
                call.run(matz);
                ASSERT_EQ(call.ierr, 0);
                const Quality q = measure(a, call);
                worst.residual = std::max(worst.residual, q.residual);
                worst.orthonormality = std::max(worst.orthonormality, q.orthonormality);
                EXPECT_LT(q.residual, 1e-12);
                EXPECT_LT(q.orthonormality, 1e-12);

                double wmax = 0.0, agreement = 0.0;
                for (std::int32_t j = 1; j <= n; ++j) {
                    if (j > 1) {
                        EXPECT_LE(call.wAt(j - 1), call.wAt(j)) << "w(" << j << ")";
                    }
                    wmax = std::max(wmax, std::abs(values.wAt(j)));
                    agreement = std::max(agreement, std::abs(call.wAt(j) - values.wAt(j)));
                }
                worstAgreement = std::max(worstAgreement, agreement / wmax);
                EXPECT_LT(agreement, 1e-13 * wmax);
                EXPECT_TRUE(vectorTailsIntact(call));
                EXPECT_TRUE(call.tailsIntact());
                EXPECT_TRUE(call.a.guardsIntact());
            }
        }
        std::printf(
            "nm = %d: residual %.3g x max|w|, orthonormality %.3g, "
            "|w - w(matz = 0)| %.3g x max|w|\n",
            nm, worst.residual, worst.orthonormality, worstAgreement);
    }
}

// Every phase factor of a real symmetric matrix is real, so no imaginary part
// ever arises: zi is zero throughout and zr holds real eigenvectors.
TEST(ChVectorsRandom, RealSymmetricMatrixGivesRealVectors) {
    constexpr std::int32_t n = 16;
    TestRandom random(77);
    TestHermitian a = randomHermitian(n, n, random);
    for (std::int32_t j = 1; j <= n; ++j)
        for (std::int32_t i = j; i <= n; ++i) a.im(i, j) = 0.0;
    ChCall call(a);
    call.run(1);
    ASSERT_EQ(call.ierr, 0);
    for (std::int32_t j = 1; j <= n; ++j)
        for (std::int32_t k = 1; k <= n; ++k) EXPECT_EQ(component(call, k, j).imag(), 0.0);
    const Quality q = measure(a, call);
    std::printf("real symmetric: residual %.3g x max|w|, orthonormality %.3g\n", q.residual,
                q.orthonormality);
    EXPECT_LT(q.residual, 1e-12);
    EXPECT_LT(q.orthonormality, 1e-12);
}

// 3*I + u*u^H: eigenvalue 3 on the five-dimensional complement of u, and
// 3 + |u|^2 = 12.25 on u.  The five vectors for 3 must form an orthonormal
// basis of the complement, whichever basis the rotations happen to produce.
TEST(ChVectorsRepeated, RankOneUpdateOfAMultipleOfTheIdentity) {
    constexpr std::int32_t n = 6;
    const cd u[n] = {{1, 0}, {0, 1}, {1, 1}, {0.5, 0}, {-1, 0}, {0, 2}};
    TestHermitian a = zeroHermitian(n + 1, n);
    for (std::int32_t i = 1; i <= n; ++i)
        for (std::int32_t j = 1; j <= i; ++j)
            a.set(i, j, (i == j ? 3.0 : 0.0) + u[i - 1] * std::conj(u[j - 1]));
    ChCall call(a);
    call.run(1);
    ASSERT_EQ(call.ierr, 0);

    double valueError = 0.0, overlap = 0.0;
    for (std::int32_t j = 1; j <= n; ++j) {
        valueError = std::max(valueError, std::abs(call.wAt(j) - (j < n ? 3.0 : 12.25)));
        if (j == n) continue;
        cd uz = 0.0;
        for (std::int32_t k = 1; k <= n; ++k) uz += std::conj(u[k - 1]) * component(call, k, j);
        overlap = std::max(overlap, std::abs(uz));
    }
    const Quality q = measure(a, call);
    std::printf(
        "3 I + u u^H: max |w - exact| %.3g, max |u^H z| %.3g, residual %.3g, "
        "orthonormality %.3g\n",
        valueError, overlap, q.residual, q.orthonormality);
    EXPECT_LT(valueError, 1e-13 * 12.25);
    EXPECT_LT(overlap, 1e-13 * 3.5);  // |u| = 3.5
    EXPECT_LT(q.residual, 1e-13);
    EXPECT_LT(q.orthonormality, 1e-13);
    EXPECT_TRUE(vectorTailsIntact(call));
}

// A NaN or an infinity at any one place of the matrix spreads through the
// reduction and the iteration.  Whatever ierr reports, the call stays inside
// rows and columns 1..n, and the back-transformation (the only writer of zi)
// runs exactly when ierr = 0.
TEST(ChVectorsNonFinite, StaysInsideTheOrderAndTransformsOnlyOnSuccess) {
    constexpr std::int32_t n = 6;
    const cd values[] = {
        {std::nan(""), 0.5}, {0.5, std::nan("")}, {HUGE_VAL, 0.0}, {0.0, -HUGE_VAL}};
    int failures = 0, runs = 0;
    for (const cd value : values) {
        for (std::int32_t i = 1; i <= n; ++i) {
            for (std::int32_t j = 1; j <= i; ++j) {
                // The diagonal of ai must stay zero; its real part takes the value.
                const cd placed =
                    i == j ? cd(std::isfinite(value.real()) ? value.imag() : value.real(), 0.0)
                           : value;
                SCOPED_TRACE(testing::Message() << "(" << i << ", " << j << ") = " << placed);
                TestRandom random(5);
                ChCall call(randomHermitian(n + 3, n, random));
                call.a.set(i, j, placed);
                call.run(1);
                ++runs;
                if (call.ierr != 0) ++failures;
                EXPECT_GE(call.ierr, 0);
                EXPECT_LE(call.ierr, n);
                EXPECT_TRUE(call.tailsIntact());
                EXPECT_TRUE(call.a.guardsIntact());
                EXPECT_TRUE(vectorTailsIntact(call));
                bool ziWritten = false;
                for (std::int32_t c = 1; c <= n; ++c)
                    for (std::int32_t k = 1; k <= n; ++k)
                        ziWritten = ziWritten || !isGuard(call.zi[call.a.at(k, c)]);
                EXPECT_EQ(ziWritten, call.ierr == 0);
            }
        }
    }
    std::printf("non-finite element at each place: %d of %d calls reported ierr != 0\n", failures,
                runs);
}

}  // namespace
}  // namespace vandrolik::test
