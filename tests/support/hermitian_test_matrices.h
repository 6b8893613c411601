// Test matrices for the Hermitian eigen-solver, header-only and shared by the
// eigenvalue tests, the eigenvector tests and any later test of the solver.
//
// A TestHermitian holds a Hermitian matrix of order n the way the solver
// receives it: real parts in ar, imaginary parts in ai, both nm x n,
// column-major, 1-based element (i, j) at (j - 1)*nm + (i - 1); only the lower
// triangle and the diagonal carry the matrix, with ai(i, i) = 0.  Every other
// position (the strict upper triangle and rows n + 1..nm) holds the guard
// value, so a test can show that the solver neither reads them (a read makes
// results NaN) nor writes them (a write changes the bits).
#pragma once

#include <bit>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "support/same_bits.h"

namespace vandrolik::test {

// A quiet NaN with a recognisable payload.
inline constexpr std::uint64_t guardBits = 0x7FF8DEADBEEF0001ull;
inline constexpr double guard = std::bit_cast<double>(guardBits);

inline bool isGuard(double x) { return std::bit_cast<std::uint64_t>(x) == guardBits; }

inline std::vector<double> guardedArray(std::size_t size) {
    return std::vector<double>(size, guard);
}

// True when positions first..end of v hold the guard (0-based positions).
inline bool guardedFrom(const std::vector<double>& v, std::size_t first) {
    for (std::size_t k = first; k < v.size(); ++k)
        if (!isGuard(v[k])) return false;
    return true;
}

// Fixed-seed source of doubles uniform in [-1, 1).  The engine's output
// sequence is fixed by its definition, and the conversion is written out
// here, so the matrices are the same on every platform.
class TestRandom {
public:
    explicit TestRandom(std::uint64_t seed) : engine_(seed) {}
    double uniform() { return static_cast<double>(engine_() >> 11) * 0x1p-52 - 1.0; }

private:
    std::mt19937_64 engine_;
};

struct TestHermitian {
    std::int32_t nm = 0;
    std::int32_t n = 0;
    std::vector<double> ar;
    std::vector<double> ai;

    std::size_t at(std::int32_t i, std::int32_t j) const {
        return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nm)
               + static_cast<std::size_t>(i - 1);
    }
    double& re(std::int32_t i, std::int32_t j) { return ar[at(i, j)]; }
    double& im(std::int32_t i, std::int32_t j) { return ai[at(i, j)]; }
    double re(std::int32_t i, std::int32_t j) const { return ar[at(i, j)]; }
    double im(std::int32_t i, std::int32_t j) const { return ai[at(i, j)]; }

    // Sets element (i, j) of the lower triangle or diagonal, i >= j.
    void set(std::int32_t i, std::int32_t j, std::complex<double> z) {
        re(i, j) = z.real();
        im(i, j) = z.imag();
    }

    // Element (i, j) of the full matrix, the upper triangle taken as the
    // conjugate of the lower one.
    std::complex<double> element(std::int32_t i, std::int32_t j) const {
        if (i >= j) return {re(i, j), im(i, j)};
        return {re(j, i), -im(j, i)};
    }

    // The full matrix, n x n, column-major, 0-based.
    std::vector<std::complex<double>> dense() const {
        std::vector<std::complex<double>> a(static_cast<std::size_t>(n)
                                            * static_cast<std::size_t>(n));
        for (std::int32_t j = 1; j <= n; ++j)
            for (std::int32_t i = 1; i <= n; ++i)
                a[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n)
                  + static_cast<std::size_t>(i - 1)] = element(i, j);
        return a;
    }

    // True when every position outside the lower triangle of the leading
    // n x n part still holds the guard, in both arrays.
    bool guardsIntact() const {
        for (std::int32_t j = 1; j <= n; ++j)
            for (std::int32_t i = 1; i <= nm; ++i)
                if ((i < j || i > n) && (!isGuard(re(i, j)) || !isGuard(im(i, j)))) return false;
        return true;
    }
};

// The zero matrix of order n, guards everywhere else.
inline TestHermitian zeroHermitian(std::int32_t nm, std::int32_t n) {
    TestHermitian a;
    a.nm = nm;
    a.n = n;
    const std::size_t size = static_cast<std::size_t>(nm) * static_cast<std::size_t>(n > 0 ? n : 0);
    a.ar = guardedArray(size);
    a.ai = guardedArray(size);
    for (std::int32_t j = 1; j <= n; ++j)
        for (std::int32_t i = j; i <= n; ++i) a.set(i, j, 0.0);
    return a;
}

// A random Hermitian matrix of order n: every part of every element below the
// diagonal and every diagonal element uniform in [-1, 1), ai(i, i) = 0.
inline TestHermitian randomHermitian(std::int32_t nm, std::int32_t n, TestRandom& random) {
    TestHermitian a = zeroHermitian(nm, n);
    for (std::int32_t j = 1; j <= n; ++j) {
        a.re(j, j) = random.uniform();
        for (std::int32_t i = j + 1; i <= n; ++i) {
            const double x = random.uniform();
            const double y = random.uniform();
            a.set(i, j, {x, y});
        }
    }
    return a;
}

// The matrix of order n given by its lower triangle row by row:
// (1,1), (2,1), (2,2), (3,1), (3,2), (3,3), ...
inline TestHermitian hermitianFromRows(std::int32_t nm, std::int32_t n,
                                       const std::vector<std::complex<double>>& lowerByRows) {
    TestHermitian a = zeroHermitian(nm, n);
    std::size_t next = 0;
    for (std::int32_t i = 1; i <= n; ++i)
        for (std::int32_t j = 1; j <= i; ++j) a.set(i, j, lowerByRows.at(next++));
    return a;
}

}  // namespace vandrolik::test
