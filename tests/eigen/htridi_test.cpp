// The Householder reduction: what it leaves in every array, checked by
// rebuilding the matrix from it, plus the closed forms of order 2 and the
// modulus it uses.
#include "eigen/htridi.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "eigen/complex_modulus.h"
#include "support/hermitian_test_matrices.h"

namespace vandrolik::test {
namespace {

using cd = std::complex<double>;

// A call of htridi with guard-filled outputs, one position longer than n.
struct Reduction {
    TestHermitian a;
    TestHermitian supplied;
    std::vector<double> d, e, e2, tau;

    explicit Reduction(TestHermitian matrix)
        : a(matrix),
          supplied(std::move(matrix)),
          d(guardedArray(static_cast<std::size_t>(a.n) + 1)),
          e(guardedArray(static_cast<std::size_t>(a.n) + 1)),
          e2(guardedArray(static_cast<std::size_t>(a.n) + 1)),
          tau(guardedArray(2 * static_cast<std::size_t>(a.n) + 2)) {
        htridi(a.nm, a.n, a.ar.data(), a.ai.data(), d.data(), e.data(), e2.data(), tau.data());
    }
    cd factor(std::int32_t j) const {
        return {tau[2 * static_cast<std::size_t>(j - 1)],
                tau[2 * static_cast<std::size_t>(j - 1) + 1]};
    }
};

// Element i (1-based) of a vector.
double at(const std::vector<double>& v, std::int32_t i) {
    return v[static_cast<std::size_t>(i - 1)];
}

TEST(ComplexModulus, AgreesWithTheCorrectlyScaledModulusDownToSubnormals) {
    struct Case {
        double x, y;
    };
    const Case cases[] = {
        {0.6, 0.8},
        {1.0, 1.0},
        {1.0, 0.0},
        {-0.0, -0.3},
        {1e-3, -7e-9},
        // Squares in the subnormal range or below it.
        {3e-160, 4e-160},
        {-1e-170, 2e-171},
        {0x1p-1074, 0.0},
        {1e-300, 1e-300},
    };
    double worst = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const double reference = std::hypot(c.x, c.y);
        const double error = std::abs(complexModulus(c.x, c.y) - reference) / reference;
        worst = std::max(worst, error);
        EXPECT_LE(error, 0x1p-52);
    }
    std::printf("largest relative error of the modulus = %.3g\n", worst);
    EXPECT_EQ(complexModulus(0.0, -0.0), 0.0);
    EXPECT_TRUE(std::isnan(complexModulus(std::nan(""), 0.5)));
}

// Order 2 with off-diagonal b: the single reflection doubles b, its normaliser
// root is sqrt(2)*|b|, factor 1 is -b/|b|, and the tridiagonal matrix is
// (a, c) with subdiagonal |b|.
TEST(HtridiOrderTwo, LeavesTheClosedFormReflectionAndPhases) {
    struct Case {
        double a, c;
        cd b;
    };
    const Case cases[] = {{1.0, -2.0, {3, 4}}, {0.5, 0.5, {0, -2}}, {-1.0, 3.0, {-1e-3, 2.5e-4}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.b);
        const Reduction r(hermitianFromRows(3, 2, {k.a, k.b, k.c}));
        const double mb = std::abs(k.b);
        const double tol = 4e-16;
        EXPECT_EQ(at(r.d, 1), k.a);
        EXPECT_EQ(at(r.d, 2), k.c);
        EXPECT_EQ(at(r.e, 1), 0.0);
        EXPECT_EQ(at(r.e2, 1), 0.0);
        EXPECT_NEAR(at(r.e, 2), mb, tol * mb);
        EXPECT_NEAR(at(r.e2, 2), mb * mb, tol * mb * mb);
        EXPECT_NEAR(r.a.re(2, 1), 2.0 * k.b.real(), tol * mb);
        EXPECT_NEAR(r.a.im(2, 1), 2.0 * k.b.imag(), tol * mb);
        EXPECT_NEAR(r.a.im(2, 2), std::sqrt(2.0) * mb, tol * mb);
        EXPECT_EQ(r.a.im(1, 1), 0.0);
        EXPECT_EQ(r.a.re(1, 1), k.a);
        EXPECT_EQ(r.a.re(2, 2), k.c);
        EXPECT_LE(std::abs(r.factor(1) + k.b / mb), tol);
        EXPECT_EQ(r.factor(2), cd(1.0, 0.0));
        EXPECT_TRUE(r.a.guardsIntact());
        EXPECT_TRUE(guardedFrom(r.d, 2) && guardedFrom(r.e, 2) && guardedFrom(r.e2, 2)
                    && guardedFrom(r.tau, 4));
    }
}

TEST(HtridiDiagonal, NeedsNoReflectionAndLeavesTheRowsAsSupplied) {
    const Reduction r(hermitianFromRows(7, 5, {3, 0, -1, 0, 0, 2, 0, 0, 0, -1, 0, 0, 0, 0, 0}));
    for (std::int32_t i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(at(r.d, i), r.supplied.re(i, i));
        EXPECT_EQ(at(r.e, i), 0.0);
        EXPECT_EQ(at(r.e2, i), 0.0);
        EXPECT_EQ(r.factor(i), cd(1.0, 0.0));
        EXPECT_EQ(r.a.im(i, i), 0.0);
    }
    EXPECT_TRUE(sameBits(r.a.ar, r.supplied.ar));
    EXPECT_TRUE(sameBits(r.a.ai, r.supplied.ai));
}

// Dense n x n complex matrices, column-major, 0-based.
using Dense = std::vector<cd>;

Dense multiply(const Dense& x, const Dense& y, std::size_t n) {
    Dense z(n * n);
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t k = 0; k < n; ++k)
            for (std::size_t i = 0; i < n; ++i) z[j * n + i] += x[k * n + i] * y[j * n + k];
    return z;
}

// The matrix rebuilt from what the reduction left:
// P(n)...P(2) * D^H * T * D * P(2)...P(n), with T the real tridiagonal (d, e),
// D = diag(factor j) and P(i) = I - w*w^H / ai(i, i)^2, where
// w_k = conj(ar(i, k) + i*ai(i, k)) for k < i.
Dense rebuild(const Reduction& r) {
    const std::int32_t n = r.a.n;
    const std::size_t un = static_cast<std::size_t>(n);
    Dense m(un * un);
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::size_t ii = static_cast<std::size_t>(i - 1);
        m[ii * un + ii] = at(r.d, i);
        if (i > 1) m[(ii - 1) * un + ii] = m[ii * un + ii - 1] = at(r.e, i);
    }
    for (std::size_t j = 0; j < un; ++j)
        for (std::size_t i = 0; i < un; ++i)
            m[j * un + i] = std::conj(r.factor(static_cast<std::int32_t>(i + 1))) * m[j * un + i]
                            * r.factor(static_cast<std::int32_t>(j + 1));
    for (std::int32_t i = 2; i <= n; ++i) {
        const double root = r.a.im(i, i);
        if (root == 0.0) continue;
        Dense p(un * un);
        for (std::size_t k = 0; k < un; ++k) p[k * un + k] = 1.0;
        for (std::int32_t k = 1; k < i; ++k)
            for (std::int32_t q = 1; q < i; ++q) {
                const cd wk = std::conj(cd(r.a.re(i, k), r.a.im(i, k)));
                const cd wq = std::conj(cd(r.a.re(i, q), r.a.im(i, q)));
                p[static_cast<std::size_t>(q - 1) * un + static_cast<std::size_t>(k - 1)] -=
                    wk * std::conj(wq) / (root * root);
            }
        m = multiply(p, multiply(m, p, un), un);
    }
    return m;
}

TEST(HtridiContract, RebuildsTheMatrixFromReflectionsPhasesAndTridiagonal) {
    struct Case {
        const char* name;
        void (*shape)(TestHermitian&);
        std::int32_t passWithoutReflection;  // 0: none expected
    };
    const Case cases[] = {
        {"random", [](TestHermitian&) {}, 0},
        // Row 16 has a zero next to the diagonal: its pass takes the f = 0 branch.
        {"zero next to the diagonal", [](TestHermitian& a) { a.set(16, 15, 0.0); }, 0},
        // The scaled element next to the diagonal of row 16 has subnormal squares.
        {"tiny next to the diagonal",
         [](TestHermitian& a) {
             a.set(16, 15, {1e-160, 1e-160});
         },
         0},
        // Rows 9..16 uncoupled from rows 1..8: pass 9 finds a row of zeros.
        {"uncoupled blocks",
         [](TestHermitian& a) {
             for (std::int32_t i = 9; i <= 16; ++i)
                 for (std::int32_t j = 1; j <= 8; ++j) a.set(i, j, 0.0);
         },
         9},
        {"real symmetric",
         [](TestHermitian& a) {
             for (std::int32_t j = 1; j <= 16; ++j)
                 for (std::int32_t i = j + 1; i <= 16; ++i) a.im(i, j) = 0.0;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRandom random(99);
        TestHermitian matrix = randomHermitian(20, 16, random);
        c.shape(matrix);
        const Reduction r(matrix);
        const Dense original = r.supplied.dense();
        const Dense rebuilt = rebuild(r);

        double norm = 0.0, error = 0.0;
        for (std::size_t k = 0; k < original.size(); ++k) {
            norm = std::max(norm, std::abs(original[k]));
            error = std::max(error, std::abs(rebuilt[k] - original[k]));
        }
        double lengthError = 0.0, phaseError = 0.0, squareError = 0.0;
        for (std::int32_t i = 1; i <= 16; ++i) {
            phaseError = std::max(phaseError, std::abs(std::abs(r.factor(i)) - 1.0));
            EXPECT_GE(at(r.e, i), 0.0);
            EXPECT_EQ(r.a.re(i, i), r.supplied.re(i, i));
            if (i == 1) continue;
            double length = 0.0;
            for (std::int32_t k = 1; k < i; ++k)
                length += std::norm(cd(r.a.re(i, k), r.a.im(i, k)));
            const double root = r.a.im(i, i);
            if (root == 0.0) {
                // A pass without reflection: the row was zero and stays so.
                EXPECT_EQ(length, 0.0);
                EXPECT_EQ(at(r.e, i), 0.0);
                EXPECT_EQ(at(r.e2, i), 0.0);
                continue;
            }
            const double ei = at(r.e, i);
            squareError = std::max(squareError, std::abs(at(r.e2, i) - ei * ei) / (ei * ei));
            lengthError =
                std::max(lengthError, std::abs(root * root - 0.5 * length) / (root * root));
        }
        std::printf(
            "%-26s max |rebuilt - A| / max |A| = %.3g, half-length %.3g, phase %.3g, e2 %.3g\n",
            c.name, error / norm, lengthError, phaseError, squareError);
        // Some hundred rounding units for 15 reflections of order 16; a few
        // units for one sum of squares; each phase factor is formed from the
        // one before it, so its rounding accumulates over up to 15 steps.
        EXPECT_LE(error, 1e-13 * norm);
        EXPECT_LE(lengthError, 1e-14);
        EXPECT_LE(phaseError, 16 * 0x1p-52);
        EXPECT_LE(squareError, 1e-15);
        EXPECT_EQ(at(r.e, 1), 0.0);
        EXPECT_EQ(at(r.e2, 1), 0.0);
        EXPECT_EQ(r.a.im(1, 1), 0.0);
        if (c.passWithoutReflection != 0) {
            EXPECT_EQ(r.a.im(c.passWithoutReflection, c.passWithoutReflection), 0.0);
        }
        EXPECT_TRUE(r.a.guardsIntact());
        EXPECT_TRUE(guardedFrom(r.d, 16) && guardedFrom(r.e, 16) && guardedFrom(r.e2, 16)
                    && guardedFrom(r.tau, 32));
    }
}

}  // namespace
}  // namespace vandrolik::test
