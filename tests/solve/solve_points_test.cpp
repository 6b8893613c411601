// The sweep's solve of a point over the whole double range: the exact
// power-of-two scaling, the second solve without tiny elements, and the
// levels and vectors as the tables print them, against a reference carried
// in long double and against closed forms.
#include "solve/solve_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "hamiltonian/pairham.h"
#include "solve/power_of_two_scale.h"
#include "solve/solver_arrays.h"
#include "solve/want.h"
#include "support/hermitian_test_matrices.h"
#include "support/jacobi_hermitian.h"
#include "support/same_bits.h"
#include "support/spin_hamiltonian.h"

namespace vandrolik {
namespace {

constexpr std::size_t levels = 16;
constexpr std::size_t elements = levels * levels;
constexpr double zeemanUnit = 0.093372;  // g*muB*Bz, cm^-1 per unit of M

// A sweep point as the sweep builds it: D2 = D1, E = D1 times the ratio.
struct Point {
    double J, D1, ratioE1D1, ratioE2D2;
};

PairParameters parametersOf(const Point& p) {
    return {p.J, p.D1, p.D1 * p.ratioE1D1, p.D1, p.D1 * p.ratioE2D2};
}

struct Solution {
    std::array<double, levels> w{};
    std::array<double, elements> zr{}, zi{};
    std::int32_t ierr = 0;
};

Solution resultsOf(const SolverArrays<double>& a) {
    Solution s;
    s.w = a.w;
    s.zr = a.zr;
    s.zi = a.zi;
    s.ierr = a.ierr;
    return s;
}

Solution solvedBySweep(const PairParameters& p, std::int32_t matz) {
    SolverArrays<double> a;
    solvePoints(p, wantOfMatz(matz), a);
    return resultsOf(a);
}

// The solver on the point's own matrix, unscaled.
Solution solvedAsIs(const PairParameters& p, std::int32_t matz) {
    SolverArrays<double> a;
    pairham(p, a.ar.data(), a.ai.data());
    solve(a, wantOfMatz(matz));
    return resultsOf(a);
}

bool sameSolution(const Solution& a, const Solution& b) {
    return a.ierr == b.ierr && test::sameBits(a.w, b.w) && test::sameBits(a.zr, b.zr)
           && test::sameBits(a.zi, b.zi);
}

// Points first .. first + laneCount - 1 solved as one batch, as the sweep
// solves them; lanes beyond the last point repeat it.
std::array<Solution, laneCount> solvedAsBatch(const std::vector<Point>& points, std::size_t first,
                                              std::int32_t matz) {
    PairParametersOf<Lanes> batch{};
    for (int k = 0; k < laneCount; ++k) {
        setLane(
            batch, k,
            parametersOf(points[std::min(first + static_cast<std::size_t>(k), points.size() - 1)]));
    }
    // Large at sixteen lanes: kept off the stack.
    const auto a = std::make_unique<SolverArrays<Lanes>>();
    solvePoints(batch, wantOfMatz(matz), *a);
    std::array<Solution, laneCount> solutions;
    for (int k = 0; k < laneCount; ++k) {
        Solution& s = solutions[static_cast<std::size_t>(k)];
        for (std::size_t j = 0; j < levels; ++j) s.w[j] = lane(a->w[j], k);
        for (std::size_t i = 0; i < elements; ++i) {
            s.zr[i] = lane(a->zr[i], k);
            s.zi[i] = lane(a->zi[i], k);
        }
        s.ierr = lane(a->ierr, k);
    }
    return solutions;
}

// A value as the tables print it, six significant digits.
double printed(double x) {
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%.5e", x);
    return std::strtod(text.data(), nullptr);
}

double halfLastDigit(double shown) {
    if (shown == 0.0 || !std::isfinite(shown)) return 0.0;
    return 0.5 * std::pow(10.0, std::floor(std::log10(std::abs(shown))) - 5.0);
}

// The matrix of the point in long double, built from spin operators; the
// field lies along z, so it is real.
std::vector<long double> referenceMatrix(const PairParameters& p) {
    const test::ReferenceMatrix h = test::spinHamiltonian({p.J, p.D1, p.E1, p.D2, p.E2});
    std::vector<long double> a(elements);
    for (std::size_t i = 0; i < elements; ++i) a[i] = h.a[i].real();
    return a;
}

std::vector<long double> referenceLevels(const PairParameters& p) {
    return test::jacobiSymmetricEigenvalues(referenceMatrix(p), levels);
}

// What a point's tables show that is wrong: levels that are not numbers,
// level records off the reference by more than 2e-6 max|w| plus half a unit
// of their last digit, and (with vectors) vectors at six printed digits
// whose residual |A z - w z| exceeds 1e-5 max|w| or which are not
// orthonormal within 1e-5.
struct Faults {
    int notANumber = 0;
    int levelsOff = 0;
    int vectorsOff = 0;
};

Faults faultsOf(const Solution& s, const std::vector<long double>& a,
                const std::vector<long double>& reference, bool vectors) {
    Faults f;
    long double largest = 0;
    for (const long double x : reference) largest = std::max(largest, std::abs(x));
    for (std::size_t j = 0; j < levels; ++j) {
        if (std::isnan(s.w[j])) ++f.notANumber;
        const double shown = printed(s.w[j]);
        if (!(std::abs(shown - reference[j]) <= 2e-6L * largest + halfLastDigit(shown))) {
            ++f.levelsOff;
        }
    }
    if (!vectors) return f;
    if (s.ierr != 0) ++f.vectorsOff;
    std::array<long double, elements> zr, zi;
    for (std::size_t i = 0; i < elements; ++i) {
        zr[i] = printed(s.zr[i]);
        zi[i] = printed(s.zi[i]);
        if (std::isnan(s.zr[i]) || std::isnan(s.zi[i])) ++f.notANumber;
    }
    for (std::size_t j = 0; j < levels; ++j) {
        const long double wj = printed(s.w[j]);
        long double residual = 0;
        for (std::size_t r = 0; r < levels; ++r) {
            long double re = -wj * zr[j * levels + r];
            long double im = -wj * zi[j * levels + r];
            for (std::size_t c = 0; c < levels; ++c) {
                re += a[c * levels + r] * zr[j * levels + c];
                im += a[c * levels + r] * zi[j * levels + c];
            }
            residual += re * re + im * im;
        }
        bool right = std::sqrt(residual) <= 1e-5L * largest;
        for (std::size_t k = 0; k <= j; ++k) {
            long double re = 0, im = 0;
            for (std::size_t r = 0; r < levels; ++r) {
                re += zr[k * levels + r] * zr[j * levels + r]
                      + zi[k * levels + r] * zi[j * levels + r];
                im += zr[k * levels + r] * zi[j * levels + r]
                      - zi[k * levels + r] * zr[j * levels + r];
            }
            const long double expected = k == j ? 1 : 0;
            right = right && std::abs(re - expected) <= 1e-5L && std::abs(im) <= 1e-5L;
        }
        if (!right) ++f.vectorsOff;
    }
    return f;
}

Solution expectRight(const Point& point, std::int32_t matz) {
    const PairParameters p = parametersOf(point);
    SCOPED_TRACE(testing::Message()
                 << "J " << point.J << " D1 " << point.D1 << " ratios " << point.ratioE1D1 << " "
                 << point.ratioE2D2 << " matz " << matz);
    Solution s = solvedBySweep(p, matz);
    const Faults f = faultsOf(s, referenceMatrix(p), referenceLevels(p), matz != 0);
    EXPECT_EQ(f.notANumber, 0);
    EXPECT_EQ(f.levelsOff, 0);
    EXPECT_EQ(f.vectorsOff, 0);
    return s;
}

// ---- Exactness of the scaling --------------------------------------------------

// The solver is homogeneous: 2^k A gives 2^k times the levels of A and the
// same vectors, bit for bit, across 2^-300 .. 2^300, on both paths; and the
// scaling near 1 followed by the solve and the scaling back gives the bits of
// the solve of 2^k A itself.
TEST(PowerOfTwoScale, ChangesNoBitOfTheSolverAcrossTheRange) {
    test::TestRandom random(20261217);
    for (int trial = 0; trial < 6; ++trial) {
        const test::TestHermitian a = test::randomHermitian(16, 16, random);
        for (const std::int32_t matz : {0, 1}) {
            for (int k = -300; k <= 300; k += 25) {
                SCOPED_TRACE(testing::Message()
                             << "trial " << trial << " matz " << matz << " 2^" << k);
                auto solved = [&](double factor, bool nearOne) {
                    SolverArrays<double> s;
                    for (std::size_t i = 0; i < elements; ++i) {
                        s.ar[i] = a.ar[i] * factor;
                        s.ai[i] = a.ai[i] * factor;
                    }
                    PowerOfTwoScale<double> scale{1.0, 1.0};
                    if (nearOne) scale = scaleToNearOne(s.ar.data(), s.ai.data(), levels);
                    solve(s, wantOfMatz(matz));
                    scaleValues(s.w.data(), levels, scale.inverse);
                    return resultsOf(s);
                };
                const Solution unit = solved(1.0, false);
                const Solution scaled = solved(std::ldexp(1.0, k), false);
                Solution expected = unit;
                for (double& x : expected.w) x = std::ldexp(x, k);
                EXPECT_TRUE(sameSolution(scaled, expected));
                EXPECT_TRUE(sameSolution(solved(std::ldexp(1.0, k), true), scaled));
            }
        }
    }
}

// On the sweep's points, wherever the solve of the point's own matrix neither
// under- nor overflows (parameters of 1e-60 .. 1e60 within 1e10 of each
// other), the sweep's solve has its bits, scaled or not, and each lane of a
// batch has the bits of its point solved alone.
TEST(SolvePoints, KeepsTheBitsOfTheSolverWhereItNeitherUnderNorOverflows) {
    std::mt19937_64 engine(17);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<Point> points = {
        {1.0, 1e-70, 0.1, 0.2},  // admixtures of 1e-70 in the vectors
        {1.0, -5.0, 0.1, 0.2},
        {0.0, 0.0, 0.0, 0.0},
    };
    for (int n = 0; n < 60; ++n) {
        const double scale = std::pow(10.0, -60.0 + 120.0 * uniform(engine));
        points.push_back({scale * (uniform(engine) - 0.5),
                          scale * std::pow(10.0, 10.0 * (uniform(engine) - 0.5)),
                          uniform(engine) - 0.5, uniform(engine) - 0.5});
    }
    for (const std::int32_t matz : {0, 1}) {
        for (std::size_t first = 0; first < points.size(); first += laneCount) {
            const std::array<Solution, laneCount> batch = solvedAsBatch(points, first, matz);
            for (std::size_t k = 0; k < batch.size() && first + k < points.size(); ++k) {
                const PairParameters p = parametersOf(points[first + k]);
                SCOPED_TRACE(testing::Message()
                             << "J " << p.J << " D1 " << p.D1 << " matz " << matz);
                const Solution alone = solvedBySweep(p, matz);
                EXPECT_TRUE(sameSolution(alone, solvedAsIs(p, matz)));
                EXPECT_TRUE(sameSolution(batch[k], alone));
            }
        }
    }
    // The admixture of 1e-70 is still there.
    const Solution s = solvedBySweep(parametersOf(points[0]), 1);
    const bool admixture = std::any_of(s.zr.begin(), s.zr.end(), [](double x) {
        return std::abs(x) > 1e-72 && std::abs(x) < 1e-68;
    });
    EXPECT_TRUE(admixture);
}

// ---- Points that today's arithmetic gets wrong ------------------------------------

// The dialogues that gave NaN levels, as sweep points (D1 of the failing
// point), and the magnitudes where the squares of the solver overflow.
TEST(SolvePoints, MendsThePointsThatCameOutNaN) {
    const double J3 = -1.0744080230155865e-167;
    const double D1of3 = 2.4249106676870653e-180 + 1.0 * 2.4249106676870656e-181;
    const Point cases[] = {
        {1.0, 5.9e-300, 0.1, 0.2},
        {3.3854187743302817e-70, -4.921235548890536e+43, -0.24125925551611413,
         -0.07772572178311166},
        {J3, D1of3, 0.09989326145114974, -0.22988408540329397},
        {0.0, -8.504419245433153e+290, -0.39834718029633615, -0.28491463633995817},
        {3.5e101, 3.5e101, 0.1, 0.2},
        {4e101, 4e101, 0.1, 0.2},
        {1.3e307, 1.3e307, 0.1, 0.2},
        {1e-300, 1e300, 0.3, -0.2},
        {1e300, -1e-300, 0.3, -0.2},
        // Finite levels, two of them wrong by 0.093 without the mending.
        {-1.7874637974698431e-280, 9.0948127696851342e-247, 8.6172618669529242e-18,
         0.62428130236508972},
        // Still wrong with the elements below 2^-400 of the largest dropped.
        {1.7700905338014099e-104, 106544.63939747922, -0.44648111939369034, 0.079104044157704223},
        // One level off by 6e-10 of the largest, which the sum of the levels
        // shows: once inside the tolerance of the test for a wrong point.
        {-9.946464728195733e+86, 8.467493867344049e+244, 2.7030395662214036e-260, 2.96e-322},
    };
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        // The first four, the dialogues' points, are all NaN without the mending.
        if (c < 4) {
            EXPECT_TRUE(std::isnan(solvedAsIs(parametersOf(cases[c]), 1).w[0]));
        }
        for (const std::int32_t matz : {0, 1}) {
            // The Hamiltonian is traceless: the levels sum to 0 within their
            // rounding, which a single wrong level of any size upsets.
            const Solution s = expectRight(cases[c], matz);
            long double sum = 0;
            double largest = 0;
            for (const double w : s.w) {
                sum += w;
                largest = std::max(largest, std::abs(w));
            }
            EXPECT_LE(std::abs(sum), 1e-10L * largest) << "case " << c << " matz " << matz;
        }
    }
}

// Levels beyond the double range come out as infinities of their sign; the
// levels inside it stay right: with J = 1e308 the multiplets S = 3, 1, 0
// (-4.5J, 5.5J, 7.5J) overflow, S = 2 (1.5J) does not.
TEST(SolvePoints, GivesInfinitiesForLevelsBeyondTheRange) {
    for (const std::int32_t matz : {0, 1}) {
        const Solution s = solvedBySweep(parametersOf({1e308, 0.0, 0.0, 0.0}), matz);
        for (std::size_t j = 0; j < 7; ++j) EXPECT_EQ(s.w[j], -HUGE_VAL);
        for (std::size_t j = 7; j < 12; ++j) EXPECT_NEAR(s.w[j], 1.5e308, 1e302);
        for (std::size_t j = 12; j < levels; ++j) EXPECT_EQ(s.w[j], HUGE_VAL);
        EXPECT_EQ(s.ierr, 0);
        if (matz != 0) {
            EXPECT_TRUE(
                std::all_of(s.zr.begin(), s.zr.end(), [](double x) { return std::isfinite(x); }));
        }
    }
}

// ---- Closed forms ------------------------------------------------------------------

void expectLevels(const Point& point, std::vector<double> expected) {
    std::sort(expected.begin(), expected.end());
    double largest = 0;
    for (const double x : expected) largest = std::max(largest, std::abs(x));
    for (const std::int32_t matz : {0, 1}) {
        const Solution s = solvedBySweep(parametersOf(point), matz);
        SCOPED_TRACE(testing::Message()
                     << "J " << point.J << " D1 " << point.D1 << " matz " << matz);
        for (std::size_t j = 0; j < levels; ++j) {
            const double shown = printed(s.w[j]);
            EXPECT_LE(std::abs(shown - expected[j]), 2e-6 * largest + halfLastDigit(shown))
                << "level " << j + 1 << " " << s.w[j] << " against " << expected[j];
        }
    }
}

// Exchange alone: the multiplets S = 3, 2, 1, 0 at -J(S(S+1) - 15/2), each
// split by the field into 2S + 1 levels 0.093372 M apart.
TEST(SolvePoints, GivesTheExchangeMultiplets) {
    for (const double J : {1e-300, -1e-200, 1e-100, 1.0, -3e50, 1e150, -1e250, 1e300}) {
        std::vector<double> expected;
        for (int S = 0; S <= 3; ++S)
            for (int M = -S; M <= S; ++M)
                expected.push_back(-J * (S * (S + 1) - 7.5) + zeemanUnit * M);
        expectLevels({J, 0.0, 0.0, 0.0}, expected);
    }
}

// Axial terms alone (J = 0, E = 0): the diagonal D(m1^2 - 5/4) + D(m2^2 - 5/4)
// + 0.093372 (m1 + m2).
TEST(SolvePoints, GivesTheDiagonalLevels) {
    for (const double D : {1e-300, -1e-150, 2.5, -1e100, 1e200, -1.7e300}) {
        std::vector<double> expected;
        for (int i1 = 0; i1 < 4; ++i1) {
            for (int i2 = 0; i2 < 4; ++i2) {
                const double m1 = 1.5 - i1, m2 = 1.5 - i2;
                expected.push_back(D * (m1 * m1 - 1.25) + D * (m2 * m2 - 1.25)
                                   + zeemanUnit * (m1 + m2));
            }
        }
        expectLevels({0.0, D, 0.0, 0.0}, expected);
    }
}

// Zero-field splitting with rhombic terms, J = 0: each ion's states split into
// the 2 x 2 blocks {+3/2, -1/2} and {+1/2, -3/2}, coupled by sqrt(3) E, and
// the pair's levels are the sums of one level of each ion.
TEST(SolvePoints, GivesTheLevelsOfTheTwoByTwoBlocks) {
    for (const double D : {1e-290, 3e-100, 1.0, -2e120, 1e299}) {
        for (const double ratio : {0.1, -0.3}) {
            auto ionLevels = [D](double E) {
                std::vector<double> e;
                for (const double m : {1.5, 0.5}) {
                    // States m and m - 2: diagonal D(m^2 - 5/4) + 0.093372 m.
                    const double a = D * (m * m - 1.25) + zeemanUnit * m;
                    const double b = D * ((m - 2) * (m - 2) - 1.25) + zeemanUnit * (m - 2);
                    const double c = std::sqrt(3.0) * E;
                    const double mean = 0.5 * (a + b), half = 0.5 * (a - b);
                    const double root = std::hypot(half, c);
                    e.push_back(mean - root);
                    e.push_back(mean + root);
                }
                return e;
            };
            std::vector<double> expected;
            for (const double e1 : ionLevels(D * ratio))
                for (const double e2 : ionLevels(D * 0.2)) expected.push_back(e1 + e2);
            expectLevels({0.0, D, ratio, 0.2}, expected);
        }
    }
}

// ---- Random points and sweeps over the whole range ---------------------------------

double logUniform(std::mt19937_64& engine, double lowExponent, double highExponent) {
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const double magnitude =
        std::pow(10.0, lowExponent + (highExponent - lowExponent) * uniform(engine));
    return uniform(engine) < 0.5 ? -magnitude : magnitude;
}

// Solves the points in batches, as the sweep does, and counts what is wrong.
struct Counts {
    int points = 0;
    int notANumber = 0;
    int outOfTolerance = 0;
};

Counts countFaults(const std::vector<Point>& points, std::int32_t matz) {
    Counts counts;
    for (std::size_t first = 0; first < points.size(); first += laneCount) {
        const std::array<Solution, laneCount> batch = solvedAsBatch(points, first, matz);
        for (std::size_t k = 0; k < batch.size() && first + k < points.size(); ++k) {
            const Point& point = points[first + k];
            const PairParameters p = parametersOf(point);
            const Solution& s = batch[k];
            const Faults f = faultsOf(s, referenceMatrix(p), referenceLevels(p), matz != 0);
            ++counts.points;
            counts.notANumber += f.notANumber > 0 ? 1 : 0;
            const bool off = f.levelsOff > 0 || f.vectorsOff > 0;
            counts.outOfTolerance += off ? 1 : 0;
            EXPECT_FALSE(off || f.notANumber > 0)
                << "J " << point.J << " D1 " << point.D1 << " ratios " << point.ratioE1D1 << " "
                << point.ratioE2D2 << " matz " << matz;
        }
    }
    return counts;
}

// |J| and |D1| log-uniform in 1e-300 .. 1e300, each on its own; ratios
// uniform in -1 .. 1 or log-uniform down to 1e-300.
TEST(SolvePoints, IsRightAtRandomPointsOverTheWholeRange) {
    std::mt19937_64 engine(1217);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (const std::int32_t matz : {0, 1}) {
        std::vector<Point> points;
        for (int n = 0; n < 1200; ++n) {
            const double J = logUniform(engine, -300, 300);
            const double D1 = logUniform(engine, -300, 300);
            const double r1 = n % 3 == 0 ? logUniform(engine, -300, 0) : uniform(engine);
            const double r2 = n % 5 == 0 ? logUniform(engine, -300, 0) : uniform(engine);
            points.push_back({J, D1, r1, r2});
        }
        const Counts counts = countFaults(points, matz);
        std::printf("matz %d: %d points, %d with NaN, %d out of tolerance\n", matz, counts.points,
                    counts.notANumber, counts.outOfTolerance);
        EXPECT_EQ(counts.notANumber, 0);
        EXPECT_EQ(counts.outOfTolerance, 0);
    }
}

// Sweeps of tiny and of huge D1, consecutive points in batches.
TEST(SolvePoints, IsRightOverTinyAndHugeSweeps) {
    struct Sweep {
        double J, D1min, step, r1, r2;
    };
    const Sweep sweeps[] = {
        {1.0, 5.9e-300, 1e-301, 0.1, 0.2},         {1.0, 1e-303, 1.7e-294, 0.1, 0.2},
        {-1e-167, 2.4e-180, 2.4e-181, 0.1, -0.23}, {0.0, 8e290, 1e289, -0.4, -0.28},
        {1e300, -1e300, 3e298, 0.1, 0.2},          {1e-300, -1e300, 3.1e298, 0.33, 0.2},
        {1e100, -1e102, 3e100, -0.1, 0.25},
    };
    for (const Sweep& sweep : sweeps) {
        std::vector<Point> points;
        points.reserve(64);
        for (int k = 0; k < 64; ++k) {
            points.push_back({sweep.J, sweep.D1min + k * sweep.step, sweep.r1, sweep.r2});
        }
        for (const std::int32_t matz : {0, 1}) {
            const Counts counts = countFaults(points, matz);
            EXPECT_EQ(counts.notANumber, 0);
            EXPECT_EQ(counts.outOfTolerance, 0);
        }
    }
}

}  // namespace
}  // namespace vandrolik
