#include "hamiltonian/pairham.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "eigen/lanes.h"
#include "hamiltonian/pairham_in_field.h"
#include "support/jacobi_eigenvalues.h"
#include "support/same_bits.h"
#include "support/spin_hamiltonian.h"

namespace vandrolik {
namespace {

constexpr double eps = std::numeric_limits<double>::epsilon();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The two arrays of one build, with 1-based column-major access.
struct Built {
    std::array<double, 256> ar;
    std::array<double, 256> ai;
    double re(int r, int c) const {
        return ar[static_cast<std::size_t>(r - 1) + 16 * static_cast<std::size_t>(c - 1)];
    }
    double im(int r, int c) const {
        return ai[static_cast<std::size_t>(r - 1) + 16 * static_cast<std::size_t>(c - 1)];
    }
};

Built build(const PairParameters& p) {
    Built b;
    b.ar.fill(nan);
    b.ai.fill(nan);
    pairham(p, b.ar.data(), b.ai.data());
    return b;
}

Built buildInField(const PairParameters& p, const test::ReferenceField& f) {
    Built b;
    b.ar.fill(nan);
    b.ai.fill(nan);
    pairhamInField(p, PairField{f.Bx, f.By, f.Bz * 0.46686}, b.ar.data(), b.ai.data());
    return b;
}

test::ReferencePair asReference(const PairParameters& p) { return {p.J, p.D1, p.E1, p.D2, p.E2}; }

// Total projection M = m1 + m2 of basis state k.
int totalProjection(int k) { return 3 - (k - 1) / 4 - (k - 1) % 4; }
double m1Of(int k) {
    const int steps = (k - 1) / 4;  // m1 runs slowest, from +3/2 down
    return 1.5 - steps;
}
double m2Of(int k) { return 1.5 - (k - 1) % 4; }

// A bound on the size of the terms that make up one element, for p in a field
// whose components are at most fieldScale tesla: |-2 m1 m2 J| <= 4.5 |J| on the
// diagonal and up to 4 |J| off it, |D1| + |D2|, the rhombic sqrt(3) |E| of
// both ions, and the Zeeman terms (at most 3 muB B per ion).
double parameterScale(const PairParameters& p, double fieldScale = 0.1) {
    return 8.0 * std::abs(p.J) + std::abs(p.D1) + std::abs(p.D2)
           + 2.0 * (std::abs(p.E1) + std::abs(p.E2)) + 3.0 * fieldScale;
}

// Parameter records drawn uniformly from [-scale, scale] at several scales, so
// that both the exchange-dominated and the field-dominated regimes occur.
std::vector<PairParameters> randomParameters() {
    std::mt19937_64 gen(20261216);
    std::vector<PairParameters> out;
    for (double scale : {1e-3, 0.3, 1.0, 7.0, 1e3}) {
        std::uniform_real_distribution<double> u(-scale, scale);
        for (int n = 0; n < 40; ++n) out.push_back({u(gen), u(gen), u(gen), u(gen), u(gen)});
    }
    return out;
}

// The element-by-element comparison with the reference; returns the largest
// deviation of any real or imaginary part, in units of eps * scale.
double deviationFromReference(const Built& b, const test::ReferenceMatrix& h, double scale) {
    double worst = 0.0;
    for (int c = 1; c <= 16; ++c) {
        for (int r = 1; r <= 16; ++r) {
            worst = std::max(worst, std::abs(b.re(r, c) - h(r, c).real()) / (eps * scale));
            worst = std::max(worst, std::abs(b.im(r, c) - h(r, c).imag()) / (eps * scale));
        }
    }
    return worst;
}

// The element formulas and the operator products round differently; each
// element is a sum of at most five terms, each off by a few ulps at most.
constexpr double referenceTolerance = 4.0;  // in eps * scale

TEST(Pairham, MatchesSpinOperatorConstruction) {
    double worst = 0.0;
    for (const PairParameters& p : randomParameters()) {
        const double d = deviationFromReference(build(p), test::spinHamiltonian(asReference(p)),
                                                parameterScale(p));
        worst = std::max(worst, d);
        ASSERT_LE(d, referenceTolerance)
            << "J=" << p.J << " D1=" << p.D1 << " E1=" << p.E1 << " D2=" << p.D2 << " E2=" << p.E2;
    }
    std::cout << "largest deviation from the reference: " << worst << " eps*scale\n";
}

// The fixed field makes every transverse element zero, so the element tables
// of the transverse Zeeman term and the conjugation of the imaginary parts are
// checked in fields with x and y components.
TEST(FillPairMatrix, MatchesSpinOperatorConstructionInAnyField) {
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    double worst = 0.0;
    for (const PairParameters& p : randomParameters()) {
        const test::ReferenceField f{u(gen), u(gen), u(gen)};
        const double d = deviationFromReference(
            buildInField(p, f), test::spinHamiltonian(asReference(p), f), parameterScale(p, 1.0));
        worst = std::max(worst, d);
        ASSERT_LE(d, referenceTolerance) << "Bx=" << f.Bx << " By=" << f.By << " Bz=" << f.Bz;
    }
    std::cout << "largest deviation from the reference: " << worst << " eps*scale\n";
}

// With all parameters zero only the Zeeman diagonal 0.093372*M is left.
TEST(Pairham, ZeroParametersLeaveTheZeemanDiagonal) {
    const double expected[16] = {
        0.280116, 0.186744, 0.093372,  0.0,       0.186744, 0.093372,  0.0,       -0.093372,
        0.093372, 0.0,      -0.093372, -0.186744, 0.0,      -0.093372, -0.186744, -0.280116,
    };
    const Built b = build({0.0, 0.0, 0.0, 0.0, 0.0});
    for (int k = 1; k <= 16; ++k) {
        // 0.1*0.46686 is rounded once and the sum of the two ions' terms once
        // more: within the last bit of the decimal value (exactly 0 for M = 0).
        const double e = expected[k - 1];
        const double lastBit = std::nextafter(std::abs(e), inf) - std::abs(e);
        EXPECT_LE(std::abs(b.re(k, k) - e), lastBit)
            << "k=" << k << ": " << b.re(k, k) << " against " << e;
    }
    for (int c = 1; c <= 16; ++c) {
        for (int r = 1; r <= 16; ++r) {
            if (r != c) {
                EXPECT_EQ(b.re(r, c), 0.0) << r << "," << c;
            }
            EXPECT_EQ(b.im(r, c), 0.0) << r << "," << c;
        }
    }
}

// Exchange alone: the multiplets of total spin S = 0..3 at -J (S(S+1) - 15/2),
// each split by the field into 0.093372*M for M = -S..S.
TEST(Pairham, ExchangeOnlyGivesTheSplitSpinMultiplets) {
    for (double J : {1.0, -2.5, 0.03, 40.0}) {
        std::vector<double> expected;
        for (int S = 0; S <= 3; ++S)
            for (int M = -S; M <= S; ++M)
                expected.push_back(-J * (S * (S + 1) - 7.5) + 0.093372 * M);
        std::sort(expected.begin(), expected.end());

        const Built b = build({J, 0.0, 0.0, 0.0, 0.0});
        const std::array<double, 16> w = test::jacobiEigenvalues<16>(b.ar);
        double worst = 0.0;
        for (std::size_t k = 0; k < 16; ++k) worst = std::max(worst, std::abs(w[k] - expected[k]));
        const double scale = 8.0 * std::abs(J) + 0.3;
        std::cout << "J=" << J << ": largest eigenvalue error " << worst / (eps * scale)
                  << " eps*scale\n";
        // Rounding of the elements plus the rotations: a few tens of ulps.
        for (std::size_t k = 0; k < 16; ++k)
            EXPECT_NEAR(w[k], expected[k], 64.0 * eps * scale) << "J=" << J << " level " << k + 1;
    }
}

// Without exchange and rhombic terms the matrix is diagonal, with
// D1 (m1^2 - 5/4) + D2 (m2^2 - 5/4) + 0.093372 (m1 + m2).
TEST(Pairham, AxialAndZeemanTermsAloneAreDiagonal) {
    for (const PairParameters& drawn : randomParameters()) {
        const PairParameters p{0.0, drawn.D1, 0.0, drawn.D2, 0.0};
        const Built b = build(p);
        const double scale = parameterScale(p);
        for (int c = 1; c <= 16; ++c) {
            for (int r = 1; r <= 16; ++r) {
                ASSERT_EQ(b.im(r, c), 0.0) << r << "," << c;
                if (r != c) {
                    ASSERT_EQ(b.re(r, c), 0.0) << r << "," << c;
                }
            }
        }
        for (int k = 1; k <= 16; ++k) {
            const double m1 = m1Of(k);
            const double m2 = m2Of(k);
            const double expected =
                p.D1 * (m1 * m1 - 1.25) + p.D2 * (m2 * m2 - 1.25) + 0.093372 * (m1 + m2);
            ASSERT_NEAR(b.re(k, k), expected, 4.0 * eps * scale) << "k=" << k;
        }
    }
}

// Hermitian structure, exactly: the lower triangle is the conjugate of the
// upper one and the diagonal of ai is zero.  The trace of every term is zero.
void expectHermitianWithZeroTrace(const Built& b, double scale) {
    double trace = 0.0;
    for (int c = 1; c <= 16; ++c) {
        trace += b.re(c, c);
        ASSERT_EQ(b.im(c, c), 0.0) << "k=" << c;
        for (int r = 1; r <= 16; ++r) {
            ASSERT_EQ(b.re(r, c), b.re(c, r)) << r << "," << c;
            ASSERT_EQ(b.im(r, c), -b.im(c, r)) << r << "," << c;
        }
    }
    // Sixteen diagonal elements of at most scale, each rounded a few times.
    ASSERT_LE(std::abs(trace), 64.0 * eps * scale) << "trace " << trace;
}

TEST(Pairham, IsHermitianTracelessAndSplitsByParityOfM) {
    for (const PairParameters& p : randomParameters()) {
        const Built b = build(p);
        expectHermitianWithZeroTrace(b, parameterScale(p));
        // The fixed field has no transverse part, and every other term changes
        // M by 0 or 2: states of odd and even M never couple.
        for (int c = 1; c <= 16; ++c) {
            for (int r = 1; r <= 16; ++r) {
                if ((totalProjection(r) - totalProjection(c)) % 2 != 0) {
                    ASSERT_EQ(b.re(r, c), 0.0) << r << "," << c;
                    ASSERT_EQ(b.im(r, c), 0.0) << r << "," << c;
                }
            }
        }
    }
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (const PairParameters& p : randomParameters()) {
        expectHermitianWithZeroTrace(buildInField(p, {u(gen), u(gen), u(gen)}),
                                     parameterScale(p, 1.0));
    }
}

// The solver leaves its own data in both arrays; each build must rewrite every
// element, whatever was there.
TEST(Pairham, RebuildsEveryElementWhateverTheArraysHeld) {
    const PairParameters p{1.0, 5.0, 0.5, 5.0, 1.0};
    Built clean;
    clean.ar.fill(0.0);
    clean.ai.fill(0.0);
    pairham(p, clean.ar.data(), clean.ai.data());

    std::mt19937_64 gen(3);
    struct Fill {
        const char* name;
        double value;  // NaN here means random bit patterns
        bool randomBits;
    };
    const Fill fills[] = {
        {"NaN", nan, false},
        {"-infinity", -inf, false},
        {"huge", 1e300, false},
        {"random bits", 0.0, true},
    };
    for (const Fill& fill : fills) {
        Built b;
        for (std::size_t i = 0; i < 256; ++i) {
            if (fill.randomBits) {
                const std::uint64_t bits[2] = {gen(), gen()};
                std::memcpy(&b.ar[i], &bits[0], sizeof(double));
                std::memcpy(&b.ai[i], &bits[1], sizeof(double));
            } else {
                b.ar[i] = fill.value;
                b.ai[i] = fill.value;
            }
        }
        pairham(p, b.ar.data(), b.ai.data());
        EXPECT_TRUE(test::sameBits(b.ar, clean.ar)) << fill.name;
        EXPECT_TRUE(test::sameBits(b.ai, clean.ai)) << fill.name;
        pairham(p, b.ar.data(), b.ai.data());
        EXPECT_TRUE(test::sameBits(b.ar, clean.ar)) << fill.name;
        EXPECT_TRUE(test::sameBits(b.ai, clean.ai)) << fill.name;
    }
}

// A non-finite parameter must reach exactly the elements whose formulas use
// it.  Those are found from the reference: the elements that change when the
// parameter alone goes from 0 to 1.
TEST(Pairham, NonFiniteParameterReachesExactlyItsElements) {
    double PairParameters::*const fields[] = {&PairParameters::J, &PairParameters::D1,
                                              &PairParameters::E1, &PairParameters::D2,
                                              &PairParameters::E2};
    const char* const names[] = {"J", "D1", "E1", "D2", "E2"};
    const test::ReferenceMatrix zero = test::spinHamiltonian({0.0, 0.0, 0.0, 0.0, 0.0});
    for (int f = 0; f < 5; ++f) {
        PairParameters unit{0.0, 0.0, 0.0, 0.0, 0.0};
        unit.*fields[f] = 1.0;
        const test::ReferenceMatrix h = test::spinHamiltonian(asReference(unit));
        for (double bad : {nan, inf, -inf}) {
            PairParameters p{0.7, -3.0, 0.4, 2.5, -0.9};
            p.*fields[f] = bad;
            const Built b = build(p);
            int reached = 0;
            for (int c = 1; c <= 16; ++c)
                for (int r = 1; r <= 16; ++r) {
                    const bool uses = std::abs(h(r, c) - zero(r, c)) > 0.25;
                    reached += uses ? 1 : 0;
                    ASSERT_EQ(!std::isfinite(b.re(r, c)), uses)
                        << names[f] << "=" << bad << " at " << r << "," << c;
                    ASSERT_TRUE(std::isfinite(b.im(r, c)))
                        << names[f] << "=" << bad << " at " << r << "," << c;
                }
            // J: 16 diagonal + 18 flip-flop; D: the diagonal; E: 16 rhombic.
            const int expectedCount[] = {34, 16, 16, 16, 16};
            ASSERT_EQ(reached, expectedCount[f]) << names[f];
        }
    }
}

}  // namespace
}  // namespace vandrolik

namespace vandrolik {
namespace {

// A batch of points, one per lane, in a field with transverse components so
// that the imaginary parts are not all zero: every lane's 512 elements must
// have the bits of the build for its own point, signed zeros included (NaN
// parameters give NaNs of either sign, which count as equal).  The field is
// one for the whole batch, or one per lane (each lane's own).
TEST(Pairham, BatchOfPointsHasTheBitsOfEachPoint) {
    std::vector<PairParameters> points = {
        {0.0, 0.0, -0.0, 0.0, 0.0}, {nan, 1.0, 0.1, 1.0, 0.2}, {1.0, inf, inf, inf, inf}};
    for (const PairParameters& p : randomParameters()) points.push_back(p);
    const auto perLane = [](int l) {
        return PairField{0.3 * l, -0.7 + 0.25 * l, 0.05 * (l % 3) - 0.02};
    };
    const std::function<PairField(int)> fieldsOfLanes[] = {
        [](int) {
            return PairField{0.0, 0.0, 0.1 * 0.46686};
        },
        [](int) {
            return PairField{0.3, -0.7, 0.05};
        },
        perLane,
    };
    int batches = 0;
    for (std::size_t f = 0; f < std::size(fieldsOfLanes); ++f) {
        const std::function<PairField(int)>& fieldOf = fieldsOfLanes[f];
        for (std::size_t first = 0; first + laneCount <= points.size(); first += laneCount) {
            PairParametersOf<Lanes> batch{};
            PairFieldOf<Lanes> fields{};
            for (int l = 0; l < laneCount; ++l) {
                setLane(batch, l, points[first + static_cast<std::size_t>(l)]);
                setLane(fields, l, fieldOf(l));
            }
            std::vector<Lanes> ar(256), ai(256);
            if (f + 1 < std::size(fieldsOfLanes)) {
                pairhamInField(batch, fieldOf(0), ar.data(), ai.data());
            } else {
                pairhamInField(batch, fields, ar.data(), ai.data());
            }
            for (int l = 0; l < laneCount; ++l) {
                Built one;
                pairhamInField(points[first + static_cast<std::size_t>(l)], fieldOf(l),
                               one.ar.data(), one.ai.data());
                int differing = 0;
                for (std::size_t k = 0; k < 256; ++k) {
                    for (const auto& [got, expected] : {std::pair{lane(ar[k], l), one.ar[k]},
                                                        std::pair{lane(ai[k], l), one.ai[k]}}) {
                        const bool same = test::sameBits(got, expected)
                                          || (std::isnan(got) && std::isnan(expected));
                        differing += same ? 0 : 1;
                    }
                }
                EXPECT_EQ(differing, 0)
                    << "batch at " << first << ", lane " << l << ", field " << f;
            }
            ++batches;
        }
    }
    std::cout << batches << " batches of " << laneCount << " points\n";
    EXPECT_GT(batches, 2);
}

}  // namespace
}  // namespace vandrolik
