// The solver as tuned for speed must give every bit that the plain routines
// kept in reference_solver.h give: eigenvalues, eigenvectors, the Householder
// data left in ar and ai, the work arrays, ierr, and every position that a
// routine must leave alone.  Each case runs the library routine and the
// reference on identical copies of the same arguments (the arrays filled
// beyond what the routine reads with a recognisable pattern) and compares all
// of them bit for bit, signed zeros included (of NaNs only that they are
// NaNs: see sameResult).
//
// The matrices are chosen to reach every branch of the reduction and of the
// two QL iterations: random dense ones of every order, rows that are zero
// left of the diagonal (scale 0), zero elements next to the diagonal (f = 0),
// elements so small that the complex modulus rescales them, magnitudes that
// span many binary orders, integer matrices with exact ties and repeated
// eigenvalues, real and purely imaginary ones, the pair Hamiltonians of the
// program's own sweeps, and non-finite elements, which run the QL iterations
// into their iteration limit.
#include <bit>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "eigen/ch.h"
#include "eigen/htribk.h"
#include "eigen/htridi.h"
#include "eigen/tql2.h"
#include "eigen/tqlrat.h"
#include "hamiltonian/pairham.h"
#include "reference_solver.h"
#include "support/hermitian_test_matrices.h"

namespace vandrolik::test {
namespace {

// Garbage for the positions a routine must neither read nor change: a
// quiet NaN whose payload records the position, so a read poisons a result
// and a stray write or a shifted index shows as changed bits.
double filler(std::size_t k) { return std::bit_cast<double>(0x7FF4000000000000ull | (k + 1)); }

std::vector<double> filled(std::size_t size) {
    std::vector<double> v(size);
    for (std::size_t k = 0; k < size; ++k) v[k] = filler(k);
    return v;
}

// A value that no arithmetic produces: the pattern above (a signalling NaN;
// arithmetic only ever gives quiet ones) or the guard of the test matrices.
bool isMarker(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const bool signallingNaN = (bits & 0x7FF8000000000000ull) == 0x7FF0000000000000ull
                               && (bits & 0x000FFFFFFFFFFFFFull) != 0;
    return signallingNaN || isGuard(x);
}

// Equal bits, or two computed NaNs.  Which NaN an operation on NaNs gives
// (the sign bit, the payload) is fixed neither by the language nor by the
// compiler, which may exchange the operands of a sum or a product: the
// plain routines themselves give other NaN signs at other optimisation
// levels.  A marker is never matched by a computed NaN, so a stray write
// into a position that must keep its marker still shows.
bool sameResult(double tuned, double reference) {
    if (std::bit_cast<std::uint64_t>(tuned) == std::bit_cast<std::uint64_t>(reference)) return true;
    return std::isnan(tuned) && std::isnan(reference) && !isMarker(tuned) && !isMarker(reference);
}

// "" when the two arrays agree (sameResult) everywhere, else the first
// position that differs with both values.
std::string firstDifference(const char* name, const std::vector<double>& tuned,
                            const std::vector<double>& reference) {
    if (tuned.size() != reference.size()) return std::string(name) + ": sizes differ";
    for (std::size_t k = 0; k < tuned.size(); ++k) {
        const auto t = std::bit_cast<std::uint64_t>(tuned[k]);
        const auto r = std::bit_cast<std::uint64_t>(reference[k]);
        if (!sameResult(tuned[k], reference[k])) {
            char text[160];
            std::snprintf(text, sizeof text, "%s[%zu]: %.17g (%016llx) instead of %.17g (%016llx)",
                          name, k, tuned[k], static_cast<unsigned long long>(t), reference[k],
                          static_cast<unsigned long long>(r));
            return text;
        }
    }
    return "";
}

// All arguments of one call of the solver entry.
struct ChArguments {
    std::int32_t nm = 0, n = 0;
    std::vector<double> ar, ai, w, zr, zi, worke, worke2, worktau;
    std::int32_t ierr = -7;

    // The matrix as supplied, the other arrays filled with the pattern; one
    // position more than the order in the vectors, so a write past n shows.
    explicit ChArguments(const TestHermitian& a) : nm(a.nm), n(a.n), ar(a.ar), ai(a.ai) {
        const std::size_t columns = static_cast<std::size_t>(n > 0 ? n : 0);
        w = filled(columns + 1);
        worke = filled(columns + 1);
        worke2 = filled(columns + 1);
        worktau = filled(2 * columns + 2);
        zr = filled(ar.size());
        zi = filled(ar.size());
    }
};

// Runs the library's ch and the reference on copies of one argument set and
// returns "" when every output bit agrees.
std::string compareCh(const TestHermitian& a, std::int32_t matz) {
    ChArguments tuned(a);
    ChArguments reference(a);
    ch(tuned.nm, tuned.n, tuned.ar.data(), tuned.ai.data(), tuned.w.data(), matz, tuned.zr.data(),
       tuned.zi.data(), tuned.worke.data(), tuned.worke2.data(), tuned.worktau.data(), tuned.ierr);
    reference::ch(reference.nm, reference.n, reference.ar.data(), reference.ai.data(),
                  reference.w.data(), matz, reference.zr.data(), reference.zi.data(),
                  reference.worke.data(), reference.worke2.data(), reference.worktau.data(),
                  reference.ierr);
    if (tuned.ierr != reference.ierr)
        return "ierr " + std::to_string(tuned.ierr) + " instead of "
               + std::to_string(reference.ierr);
    const struct {
        const char* name;
        const std::vector<double>& tuned;
        const std::vector<double>& reference;
    } arrays[] = {{"w", tuned.w, reference.w},
                  {"ar", tuned.ar, reference.ar},
                  {"ai", tuned.ai, reference.ai},
                  {"zr", tuned.zr, reference.zr},
                  {"zi", tuned.zi, reference.zi},
                  {"worke", tuned.worke, reference.worke},
                  {"worke2", tuned.worke2, reference.worke2},
                  {"worktau", tuned.worktau, reference.worktau}};
    for (const auto& array : arrays) {
        std::string difference = firstDifference(array.name, array.tuned, array.reference);
        if (!difference.empty()) return difference;
    }
    return "";
}

// Both paths (and a matz other than 1, which takes the vector path too).
void expectSameBits(const TestHermitian& a, const std::string& label) {
    for (const std::int32_t matz : {0, 1, -1}) {
        const std::string difference = compareCh(a, matz);
        EXPECT_EQ(difference, "") << label << ", nm " << a.nm << ", n " << a.n << ", matz " << matz;
    }
}

// ---- Matrix families ---------------------------------------------------

// A random Hermitian matrix whose elements are transformed by the family.
enum class Family {
    uniform,             // every part uniform in [-1, 1)
    spreadScales,        // parts times 2^k, k uniform in -60..60
    sparse,              // half of the elements exactly zero
    zeroRows,            // some rows zero left of the diagonal (scale 0)
    zeroNextToDiagonal,  // element (i, i - 1) zero, the rest of the row not (f = 0)
    tiny,                // some rows with elements near 2^-500 (the modulus rescales)
    integers,            // parts in -2..2: exact ties, zeros, repeated eigenvalues
    real,                // every imaginary part zero
    imaginary,           // real parts zero below the diagonal
    graded,              // element (i, j) scaled by 10^-(i + j): strongly graded
};

const Family families[] = {Family::uniform,
                           Family::spreadScales,
                           Family::sparse,
                           Family::zeroRows,
                           Family::zeroNextToDiagonal,
                           Family::tiny,
                           Family::integers,
                           Family::real,
                           Family::imaginary,
                           Family::graded};

const char* familyName(Family family) {
    switch (family) {
        case Family::uniform:
            return "uniform";
        case Family::spreadScales:
            return "spread scales";
        case Family::sparse:
            return "sparse";
        case Family::zeroRows:
            return "zero rows";
        case Family::zeroNextToDiagonal:
            return "zero next to the diagonal";
        case Family::tiny:
            return "tiny";
        case Family::integers:
            return "integers";
        case Family::real:
            return "real";
        case Family::imaginary:
            return "imaginary";
        case Family::graded:
            return "graded";
    }
    return "?";
}

// A value uniform in 0..limit - 1 from the test source.
std::int32_t pick(TestRandom& random, std::int32_t limit) {
    const auto k = static_cast<std::int32_t>((random.uniform() + 1.0) * 0.5 * limit);
    return k < limit ? k : limit - 1;
}

TestHermitian familyMatrix(Family family, std::int32_t nm, std::int32_t n, TestRandom& random) {
    TestHermitian a = randomHermitian(nm, n, random);
    for (std::int32_t i = 1; i <= n; ++i) {
        // Row-wise choices for the families that act on whole rows.
        const bool rowChosen = pick(random, 3) == 0;
        for (std::int32_t j = 1; j <= i; ++j) {
            double& x = a.re(i, j);
            double& y = a.im(i, j);
            const bool diagonal = i == j;
            switch (family) {
                case Family::uniform:
                    break;
                case Family::spreadScales: {
                    const double scale = std::ldexp(1.0, pick(random, 121) - 60);
                    x *= scale;
                    y *= scale;
                    break;
                }
                case Family::sparse:
                    if (pick(random, 2) == 0) x = 0.0;
                    if (pick(random, 2) == 0) y = 0.0;
                    break;
                case Family::zeroRows:
                    if (rowChosen && !diagonal) x = y = 0.0;
                    break;
                case Family::zeroNextToDiagonal:
                    if (rowChosen && j == i - 1) x = y = 0.0;
                    break;
                case Family::tiny:
                    if (rowChosen && !diagonal) {
                        x = std::ldexp(x, -500 - pick(random, 40));
                        y = std::ldexp(y, -500 - pick(random, 40));
                    }
                    break;
                case Family::integers:
                    x = static_cast<double>(pick(random, 5) - 2);
                    if (!diagonal) y = static_cast<double>(pick(random, 5) - 2);
                    break;
                case Family::real:
                    y = 0.0;
                    break;
                case Family::imaginary:
                    if (!diagonal) x = 0.0;
                    break;
                case Family::graded: {
                    const double scale = std::pow(10.0, -(i + j));
                    x *= scale;
                    y *= scale;
                    break;
                }
            }
        }
    }
    return a;
}

// Orders 1..nm in arrays of row dimension 16 and 20: in the wider arrays
// also 17..20, beyond the program's order, where the routines take their
// path for any order.
std::int32_t largestOrder(std::int32_t nm) { return nm; }

TEST(SolverBits, RandomMatricesOfEveryOrderAndFamily) {
    TestRandom random(20261216);
    int cases = 0;
    for (const std::int32_t nm : {16, 20}) {
        for (std::int32_t n = 1; n <= largestOrder(nm); ++n) {
            for (const Family family : families) {
                // The program's order gets the most cases.
                const int count = n == 16 ? 40 : 6;
                for (int c = 0; c < count; ++c) {
                    expectSameBits(familyMatrix(family, nm, n, random),
                                   std::string(familyName(family)) + " case " + std::to_string(c));
                    ++cases;
                }
            }
        }
    }
    std::printf("%d random matrices, each with matz 0, 1 and -1\n", cases);
}

// Diagonal, zero and scalar matrices: every row has scale 0, no iteration.
// Orders 0 and nm + 1 touch nothing.
TEST(SolverBits, MatricesWithoutReflections) {
    for (const std::int32_t nm : {16, 20}) {
        for (std::int32_t n = 1; n <= largestOrder(nm); ++n) {
            TestHermitian zero = zeroHermitian(nm, n);
            expectSameBits(zero, "zero");
            TestHermitian scalar = zeroHermitian(nm, n);
            TestHermitian diagonal = zeroHermitian(nm, n);
            for (std::int32_t i = 1; i <= n; ++i) {
                scalar.re(i, i) = 3.0;
                diagonal.re(i, i) = static_cast<double>((7 * i) % 5) - 2.0;
            }
            expectSameBits(scalar, "3 I");
            expectSameBits(diagonal, "diagonal with ties");
        }
        expectSameBits(zeroHermitian(nm, 0), "order 0");
        // Order nm + 1: the arrays of order nm with one more column.
        TestRandom random(5);
        TestHermitian tooLarge = randomHermitian(nm, nm, random);
        tooLarge.n = nm + 1;
        tooLarge.ar.resize(tooLarge.ar.size() + static_cast<std::size_t>(nm), guard);
        tooLarge.ai.resize(tooLarge.ai.size() + static_cast<std::size_t>(nm), guard);
        expectSameBits(tooLarge, "order nm + 1");
    }
}

// The program's own matrices: the pair Hamiltonian over sweeps of D1 for a
// range of exchange constants and rhombic ratios, D2 = D1 as the driver sets
// it, in arrays of row dimension 16 (the program's) and 20.
TEST(SolverBits, PairHamiltoniansOfTheSweep) {
    const double exchanges[] = {1.0, -1.0, 0.0, 0.25, -3.5, 10.0};
    const double ratios[][2] = {{0.1, 0.2}, {0.0, 0.0}, {1.0 / 3.0, -0.2}, {0.05, 1.0 / 3.0}};
    int cases = 0;
    for (const double J : exchanges) {
        for (const auto& ratio : ratios) {
            for (int k = 0; k <= 40; ++k) {
                const double D1 = -10.0 + k * 0.5;
                const PairParameters p{J, D1, D1 * ratio[0], D1, D1 * ratio[1]};
                std::vector<double> ar(256), ai(256);
                pairham(p, ar.data(), ai.data());
                for (const std::int32_t nm : {16, 20}) {
                    TestHermitian a = zeroHermitian(nm, 16);
                    for (std::int32_t j = 1; j <= 16; ++j) {
                        for (std::int32_t i = 1; i <= 16; ++i) {
                            const std::size_t from = static_cast<std::size_t>(j - 1) * 16 + (i - 1);
                            // Upper triangle as pairham leaves it: the solver
                            // must not read it, and must leave it unchanged.
                            a.re(i, j) = ar[from];
                            a.im(i, j) = ai[from];
                        }
                    }
                    expectSameBits(a, "J " + std::to_string(J) + ", D1 " + std::to_string(D1));
                    ++cases;
                }
            }
        }
    }
    std::printf("%d pair Hamiltonians, each with matz 0, 1 and -1\n", cases);
}

// A NaN or an infinity at one place of the matrix: the iterations run into
// their limit or stop early, and every bit of what they leave must agree too.
TEST(SolverBits, NonFiniteElements) {
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    TestRandom random(77);
    for (const std::int32_t n : {2, 5, 16, 18}) {
        for (const double value : values) {
            for (std::int32_t i = 1; i <= n; ++i) {
                for (std::int32_t j = 1; j <= i; ++j) {
                    for (const bool imaginary : {false, true}) {
                        if (imaginary && i == j) continue;
                        TestHermitian a = randomHermitian(n <= 16 ? 16 : 20, n, random);
                        (imaginary ? a.im(i, j) : a.re(i, j)) = value;
                        expectSameBits(a, "non-finite at (" + std::to_string(i) + ", "
                                              + std::to_string(j) + ")");
                    }
                }
            }
        }
    }
}

// ---- The routines one by one -------------------------------------------
// Each routine's contract is wider than the use ch makes of it: tql2 takes
// any z, htribk any m, tqlrat and tql2 any tridiagonal matrix.

// A random tridiagonal matrix: d uniform, e(2..n) of the family's kind
// (some exactly zero, some tiny, some repeated), e(1) the pattern.
void randomTridiagonal(std::int32_t n, TestRandom& random, std::vector<double>& d,
                       std::vector<double>& e) {
    d = filled(static_cast<std::size_t>(n) + 1);
    e = filled(static_cast<std::size_t>(n) + 1);
    const std::int32_t kind = pick(random, 4);
    for (std::int32_t i = 1; i <= n; ++i) {
        d[i - 1] = kind == 3 ? static_cast<double>(pick(random, 3)) : random.uniform();
        if (i == 1) continue;
        double x = random.uniform();
        if (kind == 1 && pick(random, 3) == 0) x = 0.0;
        if (kind == 2 && pick(random, 3) == 0) x = std::ldexp(x, -40);
        if (kind == 3) x = pick(random, 2) == 0 ? 0.0 : 1.0;
        e[i - 1] = x;
    }
}

TEST(SolverBits, RationalQlAlone) {
    TestRandom random(31);
    for (std::int32_t n = 1; n <= 20; ++n) {
        for (int c = 0; c < 60; ++c) {
            std::vector<double> d, e;
            randomTridiagonal(n, random, d, e);
            std::vector<double> e2 = e;
            for (std::int32_t i = 2; i <= n; ++i) e2[i - 1] = e[i - 1] * e[i - 1];
            std::vector<double> d1 = d, e21 = e2;
            std::int32_t ierr1 = -7, ierr2 = -7;
            tqlrat(n, d.data(), e2.data(), ierr1);
            reference::tqlrat(n, d1.data(), e21.data(), ierr2);
            EXPECT_EQ(ierr1, ierr2) << "n " << n << " case " << c;
            EXPECT_EQ(firstDifference("d", d, d1), "") << "n " << n << " case " << c;
            EXPECT_EQ(firstDifference("e2", e2, e21), "") << "n " << n << " case " << c;
        }
    }
}

TEST(SolverBits, ImplicitQlAloneOnAnyMatrix) {
    TestRandom random(32);
    for (const std::int32_t nm : {16, 20}) {
        for (std::int32_t n = 1; n <= largestOrder(nm); ++n) {
            for (int c = 0; c < 30; ++c) {
                std::vector<double> d, e;
                randomTridiagonal(n, random, d, e);
                // z: the identity for even cases (as ch passes it), a random
                // matrix for odd ones; rows n + 1..nm the pattern.
                std::vector<double> z = filled(static_cast<std::size_t>(nm) * n);
                for (std::int32_t j = 1; j <= n; ++j)
                    for (std::int32_t k = 1; k <= n; ++k)
                        z[static_cast<std::size_t>(j - 1) * nm + (k - 1)] =
                            c % 2 == 0 ? (k == j ? 1.0 : 0.0) : random.uniform();
                std::vector<double> d1 = d, e1 = e, z1 = z;
                std::int32_t ierr1 = -7, ierr2 = -7;
                tql2(nm, n, d.data(), e.data(), z.data(), ierr1);
                reference::tql2(nm, n, d1.data(), e1.data(), z1.data(), ierr2);
                const std::string where = "nm " + std::to_string(nm) + ", n " + std::to_string(n)
                                          + ", case " + std::to_string(c);
                EXPECT_EQ(ierr1, ierr2) << where;
                EXPECT_EQ(firstDifference("d", d, d1), "") << where;
                EXPECT_EQ(firstDifference("e", e, e1), "") << where;
                EXPECT_EQ(firstDifference("z", z, z1), "") << where;
            }
        }
    }
}

// htribk on the Householder data of a real reduction, with any number m of
// columns (0 included) and any real matrix in those columns.
TEST(SolverBits, BackTransformationOfAnyNumberOfColumns) {
    TestRandom random(33);
    for (const std::int32_t nm : {16, 20}) {
        for (std::int32_t n = 1; n <= largestOrder(nm); ++n) {
            for (const Family family : {Family::uniform, Family::zeroRows, Family::sparse}) {
                TestHermitian a = familyMatrix(family, nm, n, random);
                std::vector<double> d = filled(n), e = filled(n), e2 = filled(n);
                std::vector<double> tau = filled(2 * static_cast<std::size_t>(n));
                reference::htridi(nm, n, a.ar.data(), a.ai.data(), d.data(), e.data(), e2.data(),
                                  tau.data());
                for (std::int32_t m = 0; m <= n; m += (n > 4 ? 3 : 1)) {
                    std::vector<double> zr = filled(static_cast<std::size_t>(nm) * n);
                    for (std::int32_t j = 1; j <= m; ++j)
                        for (std::int32_t k = 1; k <= n; ++k)
                            zr[static_cast<std::size_t>(j - 1) * nm + (k - 1)] = random.uniform();
                    std::vector<double> zi = filled(zr.size());
                    std::vector<double> zr1 = zr, zi1 = zi;
                    htribk(nm, n, a.ar.data(), a.ai.data(), tau.data(), m, zr.data(), zi.data());
                    reference::htribk(nm, n, a.ar.data(), a.ai.data(), tau.data(), m, zr1.data(),
                                      zi1.data());
                    const std::string where = std::string(familyName(family)) + ", nm "
                                              + std::to_string(nm) + ", n " + std::to_string(n)
                                              + ", m " + std::to_string(m);
                    EXPECT_EQ(firstDifference("zr", zr, zr1), "") << where;
                    EXPECT_EQ(firstDifference("zi", zi, zi1), "") << where;
                }
            }
        }
    }
}

TEST(SolverBits, ReductionAlone) {
    TestRandom random(34);
    for (const std::int32_t nm : {16, 20}) {
        for (std::int32_t n = 1; n <= largestOrder(nm); ++n) {
            for (const Family family : families) {
                const TestHermitian a = familyMatrix(family, nm, n, random);
                TestHermitian a1 = a, a2 = a;
                const std::size_t size = static_cast<std::size_t>(n) + 1;
                std::vector<double> d1 = filled(size), e1 = filled(size), e21 = filled(size),
                                    tau1 = filled(2 * size);
                std::vector<double> d2 = d1, e2 = e1, e22 = e21, tau2 = tau1;
                htridi(nm, n, a1.ar.data(), a1.ai.data(), d1.data(), e1.data(), e21.data(),
                       tau1.data());
                reference::htridi(nm, n, a2.ar.data(), a2.ai.data(), d2.data(), e2.data(),
                                  e22.data(), tau2.data());
                const std::string where = std::string(familyName(family)) + ", nm "
                                          + std::to_string(nm) + ", n " + std::to_string(n);
                EXPECT_EQ(firstDifference("ar", a1.ar, a2.ar), "") << where;
                EXPECT_EQ(firstDifference("ai", a1.ai, a2.ai), "") << where;
                EXPECT_EQ(firstDifference("d", d1, d2), "") << where;
                EXPECT_EQ(firstDifference("e", e1, e2), "") << where;
                EXPECT_EQ(firstDifference("e2", e21, e22), "") << where;
                EXPECT_EQ(firstDifference("tau", tau1, tau2), "") << where;
            }
        }
    }
}

}  // namespace
}  // namespace vandrolik::test
