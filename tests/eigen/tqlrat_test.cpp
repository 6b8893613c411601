// The rational QL iteration on its own: tridiagonal matrices with known or
// independently computed spectra, and data for which no subdiagonal element
// ever counts as negligible.  (Its tolerance is pinned by the implicit
// iteration's test, tql2_test.cpp, which shares it and shows where it lies.)
#include "eigen/tqlrat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "support/hermitian_test_matrices.h"
#include "support/jacobi_hermitian.h"

namespace vandrolik::test {
namespace {

std::vector<double> pathEigenvalues(int n) {
    std::vector<double> w;
    for (int k = n; k >= 1; --k) w.push_back(2.0 * std::cos(k * std::numbers::pi / (n + 1)));
    return w;
}

TEST(Tqlrat, EigenvaluesOfTridiagonalMatricesAgreeWithTheReference) {
    struct Case {
        const char* name;
        std::vector<double> d;
        std::vector<double> e;         // e(1) is not used by the iteration
        std::vector<double> expected;  // empty: Jacobi on the full matrix
    };
    const Case cases[] = {
        // The path graph: eigenvalues 2 cos(k pi / 9).
        {"path of order 8",
         std::vector<double>(8, 0.0),
         {0, 1, 1, 1, 1, 1, 1, 1},
         pathEigenvalues(8)},
        // The first shift leaves d(3) = 0, the starting g of the sweep.
        {"zero pivot in the sweep", {0, 0, -1}, {0, 1, 1}, {}},
        {"graded", {1e6, 1e3, 1, 1e-3, 1e-6}, {0, 1e4, 10, 1e-2, 1e-5}, {}},
        // e(3) = 0 splits the matrix; each part converges on its own.
        {"split", {1, 2, 3, 4, 5}, {0, 0.5, 0, 0.25, 0.125}, {}},
        {"diagonal, unsorted", {3, -1, 2, -1, 0}, {0, 0, 0, 0, 0}, {-1, -1, 0, 2, 3}},
        {"order one", {-4.5}, {0}, {-4.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t n = c.d.size();
        std::vector<double> expected = c.expected;
        if (expected.empty()) {
            std::vector<double> full(n * n, 0.0);
            for (std::size_t i = 0; i < n; ++i) full[i * n + i] = c.d[i];
            for (std::size_t i = 1; i < n; ++i)
                full[i * n + i - 1] = full[(i - 1) * n + i] = c.e[i];
            expected = jacobiSymmetricEigenvalues(full, n);
        }
        std::vector<double> d = c.d;
        std::vector<double> e2(n);
        for (std::size_t i = 1; i < n; ++i) e2[i] = c.e[i] * c.e[i];
        e2[0] = guard;  // not used: a read would make the results NaN
        std::int32_t ierr = 99;
        tqlrat(static_cast<std::int32_t>(n), d.data(), e2.data(), ierr);

        ASSERT_EQ(ierr, 0);
        double error = 0.0, norm = 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            error = std::max(error, std::abs(d[k] - expected[k]));
            norm = std::max(norm, std::abs(expected[k]));
        }
        std::printf("%-24s max |d - expected| / max |d| = %.3g\n", c.name, error / norm);
        EXPECT_LE(error, 1e-14 * norm);
        EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));
        if (n == 1) {
            EXPECT_TRUE(isGuard(e2[0]));
        }
    }
}

// No subdiagonal element can count as negligible: the tolerance of the first
// eigenvalue is NaN (from the square root of a negative squared element), or
// a NaN on the diagonal reaches every element through the first sweep.  The
// search then settles on m = n without reading past the arrays (sized exactly
// n, so an overrun shows under the address sanitizer), every convergence test
// fails, and the iteration limit ends the work on l = 1.
TEST(Tqlrat, NonFiniteDataEndAtTheIterationLimitWithinTheArrays) {
    struct Case {
        const char* name;
        std::vector<double> d, e2;
    };
    const Case cases[] = {
        {"negative squared element", {1, 2, 3, 4}, {0, -1, 1, 1}},
        {"NaN on the diagonal", {1, 2, 3, std::nan("")}, {0, 1, 1, 1}},
        {"infinite squared element", {1, 2, 3, 4}, {0, 1, HUGE_VAL, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> d = c.d;
        std::vector<double> e2 = c.e2;
        std::int32_t ierr = 0;
        tqlrat(static_cast<std::int32_t>(d.size()), d.data(), e2.data(), ierr);
        EXPECT_EQ(ierr, 1);
    }
}

}  // namespace
}  // namespace vandrolik::test
