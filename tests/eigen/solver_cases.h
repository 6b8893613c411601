// A fixed set of calls of the solver's routines whose every output bit is
// kept in the fixture solver_bits.fixture.gz: the generator pin_solver_bits
// writes it, the test solver_fixture_test compares the routines with it.
//
// Each case makes one call, of ch (matz 0 or 1) or of one routine alone, on
// arguments built from fixed seeds, and records every array the call may
// touch (the matrix, w, zr, zi, the work arrays; positions it must leave
// alone hold a recognisable pattern) and ierr.  The matrices reach every
// branch: random Hermitian ones of orders 1 to 20, rows that are zero left of
// the diagonal, a zero element next to the diagonal, tiny elements that the
// complex modulus rescales, integer ones with ties, the program's own pair
// Hamiltonians over a range of D1, J and rhombic ratios, diagonal ones, and
// NaN or infinite elements, which run the QL iterations into their limit of
// 30 iterations (ierr = l).
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "eigen/ch.h"
#include "eigen/htribk.h"
#include "eigen/htridi.h"
#include "eigen/tql2.h"
#include "eigen/tqlrat.h"
#include "hamiltonian/pairham.h"
#include "support/hermitian_test_matrices.h"

namespace vandrolik::test {

// Garbage for the positions a routine must neither read nor change: a
// signalling NaN whose payload records the position; arithmetic only ever
// gives quiet NaNs, so a read poisons a result and a stray write shows.
inline double filler(std::size_t k) {
    return std::bit_cast<double>(0x7FF4000000000000ULL | (k + 1));
}

inline std::vector<double> filled(std::size_t size) {
    std::vector<double> v(size);
    for (std::size_t k = 0; k < size; ++k) v[k] = filler(k);
    return v;
}

// A value that no arithmetic produces: the filler or the matrices' guard.
inline bool isMarker(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const bool signallingNaN = (bits & 0x7FF8000000000000ULL) == 0x7FF0000000000000ULL
                               && (bits & 0x000FFFFFFFFFFFFFULL) != 0;
    return signallingNaN || isGuard(x);
}

// Equal bits, or two computed NaNs.  Which NaN an operation on NaNs gives
// (sign, payload) is fixed neither by the language nor by the compiler,
// which may exchange the operands of a sum or a product; a marker is never
// matched by a computed NaN, so a stray write into a marked position shows.
inline bool sameResult(double x, double y) {
    if (std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y)) return true;
    return std::isnan(x) && std::isnan(y) && !isMarker(x) && !isMarker(y);
}

// "" when the arrays agree (sameResult) everywhere, else the first position
// that differs with both values.
inline std::string firstDifference(const std::string& name, const std::vector<double>& got,
                                   const std::vector<double>& expected) {
    if (got.size() != expected.size()) return name + ": sizes differ";
    for (std::size_t k = 0; k < got.size(); ++k) {
        if (!sameResult(got[k], expected[k])) {
            char text[200];
            std::snprintf(
                text, sizeof text, "%s[%zu]: %.17g (%016llx) instead of %.17g (%016llx)",
                name.c_str(), k, got[k],
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(got[k])), expected[k],
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(expected[k])));
            return text;
        }
    }
    return "";
}

// What one call leaves: ierr (0 for routines without one) and its arrays.
struct CallResult {
    std::int32_t ierr = 0;
    std::vector<std::pair<std::string, std::vector<double>>> arrays;
};

struct SolverCase {
    std::string label;
    std::function<CallResult()> call;
};

// ---- Matrices ---------------------------------------------------------------

// A value uniform in 0..limit - 1.
inline std::int32_t pickBelow(TestRandom& random, std::int32_t limit) {
    const auto k = static_cast<std::int32_t>((random.uniform() + 1.0) * 0.5 * limit);
    return k < limit ? k : limit - 1;
}

enum class Shape { uniform, zeroRows, zeroNextToDiagonal, tiny, integers, spreadScales };

inline const char* shapeName(Shape s) {
    switch (s) {
        case Shape::uniform:
            return "uniform";
        case Shape::zeroRows:
            return "zero rows";
        case Shape::zeroNextToDiagonal:
            return "zero next to the diagonal";
        case Shape::tiny:
            return "tiny";
        case Shape::integers:
            return "integers";
        case Shape::spreadScales:
            return "spread scales";
    }
    return "?";
}

inline TestHermitian shapedHermitian(Shape shape, std::int32_t nm, std::int32_t n,
                                     std::uint64_t seed) {
    TestRandom random(seed);
    TestHermitian a = randomHermitian(nm, n, random);
    for (std::int32_t i = 1; i <= n; ++i) {
        const bool rowChosen = pickBelow(random, 3) == 0;
        for (std::int32_t j = 1; j <= i; ++j) {
            double& x = a.re(i, j);
            double& y = a.im(i, j);
            const bool diagonal = i == j;
            switch (shape) {
                case Shape::uniform:
                    break;
                case Shape::zeroRows:
                    if (rowChosen && !diagonal) x = y = 0.0;
                    break;
                case Shape::zeroNextToDiagonal:
                    if (rowChosen && j == i - 1) x = y = 0.0;
                    break;
                case Shape::tiny:
                    if (rowChosen && !diagonal) {
                        x = std::ldexp(x, -500 - pickBelow(random, 40));
                        y = std::ldexp(y, -500 - pickBelow(random, 40));
                    }
                    break;
                case Shape::integers:
                    x = static_cast<double>(pickBelow(random, 5) - 2);
                    if (!diagonal) y = static_cast<double>(pickBelow(random, 5) - 2);
                    break;
                case Shape::spreadScales: {
                    const double scale = std::ldexp(1.0, pickBelow(random, 121) - 60);
                    x *= scale;
                    y *= scale;
                    break;
                }
            }
        }
    }
    return a;
}

// The program's matrix for J, D1 and the two rhombic ratios, D2 = D1, in
// arrays of row dimension 16 with the upper triangle as pairham leaves it.
inline TestHermitian pairHamiltonian(double J, double D1, double ratioE1, double ratioE2) {
    TestHermitian a = zeroHermitian(16, 16);
    pairham(PairParameters{J, D1, D1 * ratioE1, D1, D1 * ratioE2}, a.ar.data(), a.ai.data());
    return a;
}

inline TestHermitian diagonalHermitian(std::int32_t nm, std::int32_t n) {
    TestHermitian a = zeroHermitian(nm, n);
    for (std::int32_t i = 1; i <= n; ++i) a.re(i, i) = static_cast<double>((7 * i) % 5) - 2.0;
    return a;
}

// ---- Calls ------------------------------------------------------------------

inline CallResult callCh(TestHermitian a, std::int32_t matz) {
    const std::size_t n = static_cast<std::size_t>(a.n > 0 ? a.n : 0);
    // One position more than the order in the vectors, so a write past n shows.
    std::vector<double> w = filled(n + 1), worke = filled(n + 1), worke2 = filled(n + 1),
                        worktau = filled(2 * n + 2), zr = filled(a.ar.size()),
                        zi = filled(a.ar.size());
    CallResult r;
    r.ierr = -7;
    ch(a.nm, a.n, a.ar.data(), a.ai.data(), w.data(), matz, zr.data(), zi.data(), worke.data(),
       worke2.data(), worktau.data(), r.ierr);
    r.arrays = {{"ar", a.ar}, {"ai", a.ai},     {"w", w},           {"zr", zr},
                {"zi", zi},   {"worke", worke}, {"worke2", worke2}, {"worktau", worktau}};
    return r;
}

inline CallResult callHtridi(TestHermitian a) {
    const std::size_t n = static_cast<std::size_t>(a.n) + 1;
    std::vector<double> d = filled(n), e = filled(n), e2 = filled(n), tau = filled(2 * n);
    htridi(a.nm, a.n, a.ar.data(), a.ai.data(), d.data(), e.data(), e2.data(), tau.data());
    CallResult r;
    r.arrays = {{"ar", a.ar}, {"ai", a.ai}, {"d", d}, {"e", e}, {"e2", e2}, {"tau", tau}};
    return r;
}

// A random tridiagonal matrix of one of four kinds: d uniform and e(2..n)
// uniform (kind 0), some e exactly zero (1), some tiny (2), or small
// integers with exact ties (3); a NaN at position nonFinite of d when it
// is not 0.  e(1) and position n + 1 hold the filler.
struct Tridiagonal {
    std::vector<double> d, e;
};

inline Tridiagonal randomTridiagonal(std::int32_t n, std::int32_t kind, std::uint64_t seed) {
    TestRandom random(seed);
    Tridiagonal t{filled(static_cast<std::size_t>(n) + 1), filled(static_cast<std::size_t>(n) + 1)};
    for (std::int32_t i = 1; i <= n; ++i) {
        t.d[i - 1] = kind == 3 ? static_cast<double>(pickBelow(random, 3)) : random.uniform();
        if (i == 1) continue;
        double x = random.uniform();
        if (kind == 1 && pickBelow(random, 3) == 0) x = 0.0;
        if (kind == 2 && pickBelow(random, 3) == 0) x = std::ldexp(x, -40);
        if (kind == 3) x = pickBelow(random, 2) == 0 ? 0.0 : 1.0;
        t.e[i - 1] = x;
    }
    return t;
}

inline CallResult callTqlrat(std::int32_t n, Tridiagonal t) {
    std::vector<double> e2 = t.e;
    for (std::int32_t i = 2; i <= n; ++i) e2[i - 1] = t.e[i - 1] * t.e[i - 1];
    CallResult r;
    r.ierr = -7;
    tqlrat(n, t.d.data(), e2.data(), r.ierr);
    r.arrays = {{"d", t.d}, {"e2", e2}};
    return r;
}

// z: the identity (as ch passes it) or a random matrix; rows n + 1..nm the
// filler.
inline CallResult callTql2(std::int32_t nm, std::int32_t n, Tridiagonal t, bool identity,
                           std::uint64_t seed) {
    TestRandom random(seed);
    std::vector<double> z = filled(static_cast<std::size_t>(nm) * static_cast<std::size_t>(n));
    for (std::int32_t j = 1; j <= n; ++j)
        for (std::int32_t k = 1; k <= n; ++k)
            z[static_cast<std::size_t>(j - 1) * nm + (k - 1)] =
                identity ? (k == j ? 1.0 : 0.0) : random.uniform();
    CallResult r;
    r.ierr = -7;
    tql2(nm, n, t.d.data(), t.e.data(), z.data(), r.ierr);
    r.arrays = {{"d", t.d}, {"e", t.e}, {"z", z}};
    return r;
}

// htribk on the Householder data of a reduction of a, m columns of random
// real vectors.
inline CallResult callHtribk(TestHermitian a, std::int32_t m, std::uint64_t seed) {
    TestRandom random(seed);
    const std::size_t n = static_cast<std::size_t>(a.n);
    std::vector<double> d = filled(n), e = filled(n), e2 = filled(n), tau = filled(2 * n);
    htridi(a.nm, a.n, a.ar.data(), a.ai.data(), d.data(), e.data(), e2.data(), tau.data());
    std::vector<double> zr = filled(static_cast<std::size_t>(a.nm) * n);
    for (std::int32_t j = 1; j <= m; ++j)
        for (std::int32_t k = 1; k <= a.n; ++k)
            zr[static_cast<std::size_t>(j - 1) * a.nm + (k - 1)] = random.uniform();
    std::vector<double> zi = filled(zr.size());
    htribk(a.nm, a.n, a.ar.data(), a.ai.data(), tau.data(), m, zr.data(), zi.data());
    CallResult r;
    r.arrays = {{"zr", zr}, {"zi", zi}};
    return r;
}

// ---- The set ------------------------------------------------------------------

inline std::vector<SolverCase> solverCases() {
    std::vector<SolverCase> cases;
    const auto add = [&cases](std::string label, std::function<CallResult()> call) {
        cases.push_back({std::move(label), std::move(call)});
    };
    const auto addCh = [&add](const std::string& label, const TestHermitian& a) {
        for (const std::int32_t matz : {0, 1})
            add("ch matz " + std::to_string(matz) + ", " + label,
                [a, matz] { return callCh(a, matz); });
    };
    // Row dimension 16 up to the program's order, 20 beyond it.
    const auto rowDimension = [](std::int32_t n) { return n <= 16 ? 16 : 20; };

    for (std::int32_t n = 1; n <= 20; ++n) {
        const std::string order = "order " + std::to_string(n);
        addCh("uniform, " + order, shapedHermitian(Shape::uniform, rowDimension(n), n, 1000 + n));
        add("htridi, uniform, " + order, [n, rowDimension] {
            return callHtridi(shapedHermitian(Shape::uniform, rowDimension(n), n, 2000 + n));
        });
    }
    for (const Shape shape : {Shape::zeroRows, Shape::zeroNextToDiagonal, Shape::tiny,
                              Shape::integers, Shape::spreadScales}) {
        for (const std::int32_t n : {5, 16}) {
            const std::string label =
                std::string(shapeName(shape)) + ", order " + std::to_string(n);
            const std::uint64_t seed = 3000 + 100 * static_cast<std::uint64_t>(shape) + n;
            addCh(label, shapedHermitian(shape, 16, n, seed));
            add("htridi, " + label,
                [shape, n, seed] { return callHtridi(shapedHermitian(shape, 16, n, seed + 50)); });
        }
    }
    for (const std::int32_t n : {1, 3, 16}) {
        addCh("zero, order " + std::to_string(n), zeroHermitian(16, n));
        addCh("diagonal with ties, order " + std::to_string(n), diagonalHermitian(16, n));
    }
    addCh("order 0", zeroHermitian(16, 0));
    {
        TestRandom random(5);
        TestHermitian tooLarge = randomHermitian(16, 16, random);
        tooLarge.n = 17;
        tooLarge.ar.resize(tooLarge.ar.size() + 16, guard);
        tooLarge.ai.resize(tooLarge.ai.size() + 16, guard);
        addCh("order nm + 1", tooLarge);
    }

    // The program's matrices.
    const struct {
        double J, ratioE1, ratioE2;
    } pairs[] = {
        {1.0, 0.1, 0.2}, {-1.0, 0.1, 0.2}, {0.25, 1.0 / 3.0, -0.2}, {0.0, 0.05, 1.0 / 3.0}};
    for (const auto& p : pairs) {
        for (const double D1 : {-10.0, -0.75, 0.0, 0.0001, 3.7, 10.0}) {
            char label[96];
            std::snprintf(label, sizeof label, "pair Hamiltonian J %g, D1 %g, E/D %g %g", p.J, D1,
                          p.ratioE1, p.ratioE2);
            addCh(label, pairHamiltonian(p.J, D1, p.ratioE1, p.ratioE2));
        }
    }

    // Non-finite elements: the QL iterations run into their limit.
    const double nonFinite[] = {std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
    for (int v = 0; v < 3; ++v) {
        for (const std::int32_t n : {5, 16}) {
            for (const bool imaginary : {false, true}) {
                TestRandom random(4000 + 10 * v + n);
                TestHermitian a = randomHermitian(16, n, random);
                const std::int32_t i = n - 1, j = imaginary ? 1 : n - 1;
                (imaginary ? a.im(i, j) : a.re(i, j)) = nonFinite[v];
                char label[96];
                std::snprintf(label, sizeof label, "%g at (%d, %d) %s, order %d", nonFinite[v], i,
                              j, imaginary ? "imaginary" : "real", n);
                addCh(label, a);
            }
        }
    }

    // The QL iterations alone, on any tridiagonal matrix and any z.
    for (std::int32_t n = 1; n <= 20; ++n) {
        for (std::int32_t kind = 0; kind < 4; ++kind) {
            const std::uint64_t seed = 5000 + 10 * static_cast<std::uint64_t>(n) + kind;
            const std::string label =
                "order " + std::to_string(n) + ", kind " + std::to_string(kind);
            add("tqlrat, " + label,
                [n, kind, seed] { return callTqlrat(n, randomTridiagonal(n, kind, seed)); });
            add("tql2 identity, " + label, [n, kind, seed, rowDimension] {
                return callTql2(rowDimension(n), n, randomTridiagonal(n, kind, seed), true, seed);
            });
        }
        add("tql2 random z, order " + std::to_string(n),
            [n] { return callTql2(20, n, randomTridiagonal(n, 0, 6000 + n), false, 6100 + n); });
    }
    for (const std::int32_t n : {4, 16}) {
        for (const double value : nonFinite) {
            const std::string label = "order " + std::to_string(n) + ", " + std::to_string(value)
                                      + " in d(" + std::to_string(n / 2) + ")";
            const auto broken = [n, value] {
                Tridiagonal t = randomTridiagonal(n, 0, 7000 + n);
                t.d[static_cast<std::size_t>(n / 2 - 1)] = value;
                return t;
            };
            add("tqlrat, " + label, [n, broken] { return callTqlrat(n, broken()); });
            add("tql2, " + label, [n, broken] { return callTql2(16, n, broken(), true, 0); });
        }
    }

    // The back-transformation of any number of columns.
    for (const std::int32_t n : {1, 2, 7, 16, 20}) {
        for (const Shape shape : {Shape::uniform, Shape::zeroRows}) {
            for (const std::int32_t m : {0, (n + 1) / 2, n}) {
                const std::uint64_t seed = 8000 + 100 * static_cast<std::uint64_t>(shape) + n;
                add("htribk, " + std::string(shapeName(shape)) + ", order " + std::to_string(n)
                        + ", m " + std::to_string(m),
                    [n, shape, m, seed, rowDimension] {
                        return callHtribk(shapedHermitian(shape, rowDimension(n), n, seed), m,
                                          seed + 1);
                    });
            }
        }
    }
    return cases;
}

}  // namespace vandrolik::test
