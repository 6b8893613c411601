// The back-transformation alone, on Householder data and phase factors built
// by the test.
#include "eigen/htribk.h"

#include <algorithm>
#include <cmath>
#include <complex>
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

using Complex = std::complex<double>;

using test::finiteGuard;
using test::sameBits;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Arrays of order n with row dimension nm = n + 1: the extra row and anything
// the routine must not write hold guard values.
struct Arrays {
    std::int32_t n, nm;
    std::vector<double> ar, ai, tau, zr, zi;
    explicit Arrays(std::int32_t order)
        : n(order),
          nm(order + 1),
          ar(static_cast<std::size_t>(nm) * n, finiteGuard),
          ai(static_cast<std::size_t>(nm) * n, finiteGuard),
          tau(2 * static_cast<std::size_t>(n), 0.0),
          zr(static_cast<std::size_t>(nm) * n, finiteGuard),
          zi(static_cast<std::size_t>(nm) * n, kNaN) {}
    double& at(std::vector<double>& a, std::int32_t i, std::int32_t j) const {
        return a[static_cast<std::size_t>(j - 1) * nm + (i - 1)];
    }
    void run(std::int32_t m) {
        htribk(nm, n, ar.data(), ai.data(), tau.data(), m, zr.data(), zi.data());
    }
};

TEST(Htribk, NoColumnWritesNothing) {
    Arrays a(3);
    for (std::int32_t i = 1; i <= 3; ++i) {
        a.at(a.ai, i, i) = 1.0;
        a.tau[2 * static_cast<std::size_t>(i - 1)] = 1.0;
    }
    const std::vector<double> zr = a.zr;
    a.run(0);
    for (std::size_t k = 0; k < zr.size(); ++k) {
        EXPECT_TRUE(sameBits(a.zr[k], zr[k]));
        EXPECT_TRUE(std::isnan(a.zi[k]));
    }
}

TEST(Htribk, OrderOneIsOnlyThePhase) {
    // ai(1, 1) holds a value that must not be used as a normaliser.
    Arrays a(1);
    a.at(a.ai, 1, 1) = 0.5;
    a.tau = {0.6, 0.8};
    a.zr[0] = 2.0;
    a.run(1);
    EXPECT_EQ(a.zr[0], 2.0 * 0.6);
    EXPECT_EQ(a.zi[0], -(2.0 * 0.8));
    EXPECT_TRUE(sameBits(a.zr[1], finiteGuard));
    EXPECT_TRUE(std::isnan(a.zi[1]));
}

TEST(Htribk, ZeroNormaliserSkipsTheReflection) {
    // Row 2 holds a vector that would change every column, but ai(2, 2) = 0
    // marks the pass as one without reflection.  Only the phases remain.
    Arrays a(2);
    a.at(a.ar, 2, 1) = 5.0;
    a.at(a.ai, 2, 1) = 7.0;
    a.at(a.ai, 2, 2) = 0.0;
    a.tau = {0.6, -0.8, 1.0, 0.0};
    const double z[2][2] = {{1.5, -2.0}, {0.25, 3.0}};  // z[j][k]: column j
    for (std::int32_t j = 1; j <= 2; ++j)
        for (std::int32_t k = 1; k <= 2; ++k) a.at(a.zr, k, j) = z[j - 1][k - 1];
    a.run(2);
    for (std::int32_t j = 1; j <= 2; ++j) {
        for (std::int32_t k = 1; k <= 2; ++k) {
            const double x = z[j - 1][k - 1];
            EXPECT_TRUE(sameBits(a.at(a.zr, k, j), x * a.tau[2 * static_cast<std::size_t>(k - 1)]));
            EXPECT_TRUE(
                sameBits(a.at(a.zi, k, j), -(x * a.tau[2 * static_cast<std::size_t>(k - 1) + 1])));
        }
        EXPECT_TRUE(sameBits(a.at(a.zr, 3, j), finiteGuard));
        EXPECT_TRUE(std::isnan(a.at(a.zi, 3, j)));
    }
}

// Random reflections and phases of order 6; zr starts as a random real
// matrix.  The result must equal P(n)...P(2) conj(D) Z formed with complex
// arithmetic, where P(i) = I - w w^H / ai(i, i)^2 with w_k = conj(u(i)_k) for
// k < i, and D is the diagonal of phase factors.  Pass 4 is one without
// reflection (ai(4, 4) = 0).
TEST(Htribk, MatchesTheProductOfReflectionsAndPhases) {
    constexpr std::int32_t n = 6;
    std::mt19937_64 gen(6);
    std::uniform_real_distribution<double> uni(-1.0, 1.0);
    Arrays a(n);
    for (std::int32_t k = 1; k <= n; ++k) {
        const double angle = 3.0 * uni(gen);
        a.tau[2 * static_cast<std::size_t>(k - 1)] = std::cos(angle);
        a.tau[2 * static_cast<std::size_t>(k - 1) + 1] = std::sin(angle);
    }
    for (std::int32_t i = 1; i <= n; ++i) {
        double sq = 0.0;
        for (std::int32_t k = 1; k < i; ++k) {
            a.at(a.ar, i, k) = uni(gen);
            a.at(a.ai, i, k) = uni(gen);
            sq += a.at(a.ar, i, k) * a.at(a.ar, i, k) + a.at(a.ai, i, k) * a.at(a.ai, i, k);
        }
        a.at(a.ai, i, i) = (i == 1 || i == 4) ? 0.0 : std::sqrt(sq / 2.0);
    }
    const std::int32_t m = n - 1;  // the last column must stay as it was
    std::vector<std::vector<Complex>> want(n, std::vector<Complex>(n));
    for (std::int32_t j = 1; j <= n; ++j) {
        for (std::int32_t k = 1; k <= n; ++k) {
            a.at(a.zr, k, j) = uni(gen);
            const Complex phase(a.tau[2 * static_cast<std::size_t>(k - 1)],
                                a.tau[2 * static_cast<std::size_t>(k - 1) + 1]);
            want[j - 1][k - 1] = std::conj(phase) * a.at(a.zr, k, j);
        }
    }
    const std::vector<double> zr0 = a.zr;
    for (std::int32_t i = 2; i <= n; ++i) {
        const double h = a.at(a.ai, i, i);
        if (h == 0.0) continue;
        for (auto& z : want) {
            std::vector<Complex> w(n, 0.0);
            Complex whz = 0.0;
            for (std::int32_t k = 1; k < i; ++k) {
                w[k - 1] = std::conj(Complex(a.at(a.ar, i, k), a.at(a.ai, i, k)));
                whz += std::conj(w[k - 1]) * z[k - 1];
            }
            for (std::int32_t k = 1; k < i; ++k) z[k - 1] -= w[k - 1] * whz / (h * h);
        }
    }

    a.run(m);

    double err = 0.0;
    for (std::int32_t j = 1; j <= m; ++j)
        for (std::int32_t k = 1; k <= n; ++k)
            err = std::max(
                err, std::abs(Complex(a.at(a.zr, k, j), a.at(a.zi, k, j)) - want[j - 1][k - 1]));
    std::printf("largest deviation from the complex product: %.3g\n", err);
    EXPECT_LT(err, 1e-14);  // a few roundings on values of order 1
    for (std::int32_t k = 1; k <= n + 1; ++k) {
        EXPECT_TRUE(sameBits(a.at(a.zr, k, n), zr0[(n - 1) * a.nm + (k - 1)]));
        EXPECT_TRUE(std::isnan(a.at(a.zi, k, n)));
    }
    for (std::int32_t j = 1; j <= m; ++j) {
        EXPECT_TRUE(sameBits(a.at(a.zr, n + 1, j), finiteGuard));
        EXPECT_TRUE(std::isnan(a.at(a.zi, n + 1, j)));
    }
}

}  // namespace
}  // namespace vandrolik
