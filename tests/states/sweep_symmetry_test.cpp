// The following of levels on sweeps of every symmetry the pair allows, the
// Hamiltonian recovered from the tables, and the digits the columns carry.
// The physics is pinned by closed forms: the single-ion levels at J = 0,
// the operator U on the vectors, traces of operators.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_runner.h"
#include "states/exp_field_value.h"
#include "states/gap_check.h"
#include "states/states_row.h"
#include "states/sweep_reader.h"
#include "states/symmetry_sector.h"
#include "states_run.h"

namespace vandrolik {
namespace {

using test::byPoint;
using test::parseStates;
using test::Points;
using test::readFile;
using test::runProgram;
using test::runStates;
using test::ScratchDirectory;
using test::StatesRow;
using test::sweepStates;
using test::tracksCross;
using test::writeFile;

constexpr double zeemanPerM = 0.093372;  // g muB Bz of one ion, per unit m

// The four levels of one spin-3/2 ion, D (Sz^2 - 5/4) + E (Sx^2 - Sy^2) +
// 0.093372 Sz: two blocks of two, m = 3/2, -1/2 and m = 1/2, -3/2, each
// coupled by sqrt(3) E.  Without E the states of definite m are the levels,
// and those of a block cross at D = -0.093372.
std::array<double, 4> ionLevels(double D, double r) {
    const double coupling = std::sqrt(3.0) * D * r;
    std::array<double, 4> e{};
    const std::array<std::array<double, 2>, 2> diagonal = {{
        {D + (1.5 * zeemanPerM), -D - (0.5 * zeemanPerM)},
        {-D + (0.5 * zeemanPerM), D - (1.5 * zeemanPerM)},
    }};
    for (std::size_t b = 0; b < 2; ++b) {
        if (r == 0) {
            e[2 * b] = diagonal[b][0];
            e[(2 * b) + 1] = diagonal[b][1];
            continue;
        }
        const double mean = 0.5 * (diagonal[b][0] + diagonal[b][1]);
        const double half = std::hypot(0.5 * (diagonal[b][0] - diagonal[b][1]), coupling);
        e[2 * b] = mean - half;
        e[(2 * b) + 1] = mean + half;
    }
    return e;
}

// Along each track: one level at every point, and what `symmetry` gives
// the same at every point.
template <typename Symmetry>
void expectConstantOnTracks(const Points& points, Symmetry symmetry, const char* what,
                            double within = 1e-4) {
    std::map<double, double> first;
    for (const auto& levels : points) {
        ASSERT_EQ(levels.size(), 16U);
        std::set<double> seen;
        for (const StatesRow& r : levels) {
            ASSERT_TRUE(r.track >= 1 && r.track <= 16) << "point " << r.point;
            seen.insert(r.track);
            const double s = symmetry(r);
            const auto [at, fresh] = first.emplace(r.track, s);
            EXPECT_NEAR(s, at->second, within)
                << what << " changes on track " << r.track << " at point " << r.point;
        }
        EXPECT_EQ(seen.size(), 16U) << "point " << levels[0].point;
    }
}

// J = 0: the ions do not interact, every level is e_a + e_b, and each track
// is one (a, b) from end to end, straight through D1 = 0 where the rhombic
// terms vanish and the field alone splits the ions' levels.
TEST(SweepSymmetry, WithoutExchangeEachTrackIsOnePairOfIonLevels) {
    const struct {
        const char* answers;
        double r1, r2;
    } cases[] = {
        {"0\n-1 1 0.5\n0\n0 0\n1\n", 0, 0},
        {"0\n-2 2 0.1\n0\n0.1 0.1\n1\n", 0.1, 0.1},
        {"0\n-2 2 0.1\n0\n0.1 0.2\n1\n", 0.1, 0.2},
        {"0\n-1.5 1.5 0.05\n0\n0.333333 0.333333\n1\n", 0.333333, 0.333333},
        {"0\n-3 3 0.25\n0\n0.2 -0.2\n1\n", 0.2, -0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        ScratchDirectory dir;
        const Points points = sweepStates(dir, c.answers);
        ASSERT_GT(points.size(), 4U);
        // The pairs (a, b) each track can be, narrowed point by point.
        std::map<double, std::set<int>> candidates;
        for (const auto& levels : points) {
            const double D1 = levels[0].D1;
            const auto e1 = ionLevels(D1, c.r1);
            const auto e2 = ionLevels(D1, c.r2);
            for (const StatesRow& r : levels) {
                std::set<int> here;
                for (int a = 0; a < 4; ++a) {
                    for (int b = 0; b < 4; ++b) {
                        const double e =
                            e1[static_cast<std::size_t>(a)] + e2[static_cast<std::size_t>(b)];
                        if (std::fabs(e - r.energy) <= 1e-5 * std::max(1.0, std::fabs(e))) {
                            here.insert((4 * a) + b);
                        }
                    }
                }
                EXPECT_FALSE(here.empty()) << "point " << r.point << " level " << r.level;
                auto [at, fresh] = candidates.emplace(r.track, here);
                if (!fresh) {
                    std::set<int> both;
                    std::set_intersection(at->second.begin(), at->second.end(), here.begin(),
                                          here.end(), std::inserter(both, both.begin()));
                    at->second = both;
                }
            }
        }
        ASSERT_EQ(candidates.size(), 16U);
        for (const auto& [track, pairs] : candidates) {
            EXPECT_FALSE(pairs.empty()) << "track " << track << " is no single pair of levels";
        }
        EXPECT_TRUE(tracksCross(points));
    }
}

// <z|U|z> / <z|z> for U = P12 exp(-i pi (S1z + S2z) / 2):
// U |m1, m2> = (-i)^M |m2, m1>.
std::complex<double> uOf(const ProductVector& re, const ProductVector& im) {
    std::complex<double> sum;
    double norm = 0;
    const std::array<std::complex<double>, 4> phase = {
        std::complex<double>(1, 0), std::complex<double>(0, -1), std::complex<double>(-1, 0),
        std::complex<double>(0, 1)};
    for (int k = 1; k <= 16; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const auto x = static_cast<std::size_t>(exchangedIndex(k) - 1);
        const std::complex<double> z(re[i], im[i]);
        const std::complex<double> zx(re[x], im[x]);
        // (U z)_x = (-i)^M z_k, so <z|U z> adds conj(z_x) (-i)^M z_k.
        sum += std::conj(zx) * phase[static_cast<std::size_t>(((totalMOf(k) % 4) + 4) % 4)] * z;
        norm += std::norm(z);
    }
    return sum / norm;
}

// E2/D2 = -E1/D1: U commutes with H at every D1.  Each track keeps one
// eigenvalue of U, +1, -1, +i or -i, and tracks of different U cross.
TEST(SweepSymmetry, OppositeRhombicTermsKeepUOnEveryTrack) {
    for (const char* answers : {
             "1\n-4 -3.7 0.1\n0\n0.2 -0.2\n1\n",
             "0.5\n-3 3 0.05\n0\n0.1 -0.1\n1\n",
             "-1\n0 4 0.2\n0\n0.3 -0.3\n1\n",
         }) {
        SCOPED_TRACE(answers);
        ScratchDirectory dir;
        const Points points = sweepStates(dir, answers);
        SweepReader reader((dir / "fort.10").string(), (dir / "fort.30").string());
        SweepPoint point;
        std::map<double, std::complex<double>> onTrack;
        std::set<std::pair<int, int>> values;
        for (const auto& levels : points) {
            ASSERT_TRUE(reader.next(point));
            for (std::size_t j = 0; j < 16; ++j) {
                const std::complex<double> u = uOf(point.re[j], point.im[j]);
                // Pure: one of the four eigenvalues.
                EXPECT_NEAR(std::abs(u), 1, 1e-4) << "point " << point.point << " level " << j + 1;
                values.insert({static_cast<int>(std::lround(u.real())),
                               static_cast<int>(std::lround(u.imag()))});
                const auto [at, fresh] = onTrack.emplace(levels[j].track, u);
                EXPECT_LT(std::abs(u - at->second), 1e-4)
                    << "U changes on track " << levels[j].track << " at point " << point.point;
            }
        }
        EXPECT_EQ(values.size(), 4U) << "not all four sectors of U";
        EXPECT_TRUE(tracksCross(points));
    }
}

// A weak rhombic term breaks M by a mixing far below the six digits, but it
// couples levels of one sector: they repel, and the tracks are the same at a
// step that passes the avoided crossing in one step and at one that
// resolves it.  So are those of levels degenerate at every point.
TEST(SweepSymmetry, WeakRhombicTermsGiveTheSameTracksAtEveryStep) {
    const struct {
        const char* J;
        const char* range;
        const char* fine;
        const char* coarse;
        const char* ratios;
    } cases[] = {
        {"1", "0.03 0.3", "0.03", "0.06", "1e-4 1e-4"},
        {"1", "0.03 0.3", "0.001", "0.03", "1e-4 1e-4"},
        {"0.5", "-2 2", "0.01", "0.5", "1e-3 -1e-3"},
        {"-0.7", "-1 3", "0.01", "1", "2e-4 5e-4"},
        // No exchange, and ions with the same levels: (a, b) and (b, a) are
        // degenerate everywhere and keep their states of U at every step.
        {"0", "-3 3", "0.01", "0.25", "0.2 -0.2"},
        {"0", "-3 3", "0.01", "0.25", "0.1 0.1"},
    };
    for (const auto& c : cases) {
        std::array<Points, 2> runs;
        std::array<const char*, 2> steps = {c.fine, c.coarse};
        for (std::size_t i = 0; i < 2; ++i) {
            ScratchDirectory dir;
            runs[i] = sweepStates(dir, std::string(c.J) + "\n" + c.range + " " + steps[i] + "\n0\n"
                                           + c.ratios + "\n1\n");
        }
        SCOPED_TRACE(std::string(c.J) + " " + c.range + " " + c.ratios);
        std::size_t compared = 0;
        for (const auto& coarse : runs[1]) {
            for (const auto& fine : runs[0]) {
                if (std::fabs(fine[0].D1 - coarse[0].D1) > 1e-9) continue;
                for (std::size_t j = 0; j < 16; ++j) {
                    EXPECT_EQ(fine[j].track, coarse[j].track)
                        << "D1 " << coarse[0].D1 << " level " << j + 1;
                }
                ++compared;
            }
        }
        EXPECT_EQ(compared, runs[1].size());
    }
}

// Levels degenerate at every point (J = 0 and equivalent ions): the solver
// mixes (a, b) and (b, a) as it likes, but the states are those of P12 =
// +-1, and each track keeps its parity.
TEST(SweepSymmetry, DegenerateLevelsReadPlusOrMinusOneForP12) {
    for (const char* answers : {"0\n-5 5 0.1\n0\n0.1 0.1\n1\n", "0\n-2 2 0.1\n0\n0 0\n1\n",
                                "0\n-1 1 0.05\n0\n0.3 0.3\n1\n"}) {
        SCOPED_TRACE(answers);
        ScratchDirectory dir;
        const Points points = sweepStates(dir, answers);
        for (const auto& levels : points) {
            for (const StatesRow& r : levels) {
                EXPECT_NEAR(std::fabs(r.P12), 1, 1e-5)
                    << "point " << r.point << " level " << r.level;
            }
        }
        expectConstantOnTracks(
            points, [](const StatesRow& r) { return r.P12; }, "P12");
    }
}

// At D1 = 0 without exchange the field alone splits the levels, by M: the
// levels of one M are degenerate, and where the ions are not equivalent
// nothing but S^2 is left to tell the states of one unordered pair of m
// apart.  On |m1, m2>, |m2, m1> S^2 is 15/2 + 2 m1 m2 on the diagonal and
// the flip-flop element between them where m1 - m2 = 1 (sqrt 3 sqrt 3 = 3
// for 3/2, 1/2; 2 x 2 = 4 for 1/2, -1/2): so S^2 = 6 and 12 at M = 2 (P12 =
// -1, +1), 3 and 11 for 1/2, -1/2 at M = 0, and 3, 3 for 3/2, -3/2, 6, 6 for
// 3/2, -1/2, 8 for 1/2, 1/2, whatever the solver returned.
TEST(SweepSymmetry, DegenerateLevelsOfOnePairTakeTheStatesOfSquaredSpin) {
    const std::map<int, std::multiset<double>> expected = {
        {-3, {12}},     {-2, {6, 12}}, {-1, {6, 6, 8}}, {0, {3, 3, 3, 11}},
        {1, {6, 6, 8}}, {2, {6, 12}},  {3, {12}},
    };
    for (const char* answers : {"0\n-1 1 1\n0\n0.1 0.2\n1\n", "0\n-0.5 0.5 0.25\n0\n0.3 0\n1\n",
                                "0\n-2 2 1\n0\n0 -0.2\n1\n"}) {
        SCOPED_TRACE(answers);
        ScratchDirectory dir;
        const Points points = sweepStates(dir, answers);
        std::size_t seen = 0;
        for (const auto& levels : points) {
            if (levels[0].D1 != 0) continue;
            ++seen;
            std::map<int, std::multiset<double>> S2;
            for (const StatesRow& r : levels) {
                S2[static_cast<int>(r.M)].insert(r.S2);
                if (std::fabs(r.M) == 2) {
                    EXPECT_EQ(r.P12, r.S2 == 12 ? 1 : -1) << r.level;
                }
            }
            EXPECT_EQ(S2, expected);
        }
        EXPECT_EQ(seen, 1U);
    }
}

// One line of --parameters, "NAME = VALUE[ cm-1] (±BOUND)".
struct Recovered {
    double value = NAN;
    double bound = NAN;
    std::string rest;
};

std::map<std::string, Recovered> parametersOf(const std::string& text) {
    std::map<std::string, Recovered> lines;
    const std::regex line(R"((J|E1/D1|E2/D2) = (\S+)(?: cm-1)? \(±(\S+)\)(.*))");
    std::smatch m;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (std::regex_match(l, m, line)) {
            lines[m[1]] = {std::stod(m[2]), std::stod(m[3]), m[4]};
        } else if (l.find("undetermined") != std::string::npos) {
            lines[l.substr(0, l.find(' '))] = {NAN, NAN, l};
        }
    }
    return lines;
}

// The J and ratios that made the tables, within bounds that are small and
// honest; zero where it is zero; equal and opposite ratios taken as exact;
// ratios unknown when every point lies at D1 = 0.
TEST(SweepSymmetry, RecoversTheParametersThatMadeTheTables) {
    const struct {
        double J;
        const char* range;
        double r1, r2;
        const char* suffix;
    } cases[] = {
        {0.5, "-5 5 0.1", 0.1, 0.2, ""},
        {1, "0 10 0.5", 0.1, 0.2, ""},
        {-5, "-2 2 0.25", 0.3, 0.3, ", taken equal to E1/D1"},
        {1, "-4 -3.7 0.1", 0.2, -0.2, ", taken opposite to E1/D1"},
        {0, "-1 1 0.5", 0, 0, ""},
        {1e-3, "1 3 0.5", 0, 0.05, ""},
        {2, "0 0 1", 0.1, 0.2, ""},
    };
    for (const auto& c : cases) {
        const std::string answers = std::to_string(c.J) + "\n" + c.range + "\n0\n"
                                    + std::to_string(c.r1) + " " + std::to_string(c.r2) + "\n1\n";
        SCOPED_TRACE(answers);
        ScratchDirectory dir;
        ASSERT_EQ(runProgram(dir, answers).status, 0);
        const auto run = runStates(dir.path(), {"--parameters"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const auto p = parametersOf(run.out);
        ASSERT_EQ(p.count("J"), 1U) << run.out;
        const Recovered& J = p.at("J");
        EXPECT_LE(std::fabs(J.value - c.J), J.bound) << run.out;
        EXPECT_LT(J.bound, 1e-4 * std::max(1.0, std::fabs(c.J))) << run.out;
        if (c.J == 0) {
            EXPECT_EQ(J.value, 0);
        }
        const bool atZero = std::string(c.range).rfind("0 0", 0) == 0;
        for (const auto& [name, r] : {std::pair{"E1/D1", c.r1}, std::pair{"E2/D2", c.r2}}) {
            ASSERT_EQ(p.count(name), 1U) << run.out;
            const Recovered& got = p.at(name);
            if (atZero) {
                EXPECT_NE(got.rest.find("undetermined (every point at D1 = 0)"), std::string::npos);
                continue;
            }
            EXPECT_LE(std::fabs(got.value - r), got.bound) << run.out;
            EXPECT_LT(got.bound, 1e-4) << run.out;
            if (r == 0) {
                EXPECT_EQ(got.value, 0) << run.out;
            }
        }
        if (!atZero) {
            EXPECT_EQ(p.at("E2/D2").rest, c.suffix) << run.out;
        }
        EXPECT_NE(run.out.find("misfit = "), std::string::npos);
    }
}

// A vector table changed by hand at one point is no longer the
// eigenvectors of any Hamiltonian of the sweep's form: one warning line
// names the point, and the tracks follow the energy order within the
// blocks of odd and even M.
TEST(SweepSymmetry, AHandEditedVectorTableFitsNoHamiltonian) {
    ScratchDirectory dir;
    ASSERT_EQ(runProgram(dir, "0.5\n-2 2 0.25\n0\n0 0\n1\n").status, 0);
    std::string vectors = readFile(dir / "fort.30");
    // Point 9 (D1 = 0), level 5, component 3: an exact zero made 0.3.
    const std::size_t p = 9;
    // Record 256 (p - 1) + 16 (j - 1) + k, its Re z(k, j) at byte 29.
    const std::size_t record = (256 * (p - 1)) + (std::size_t{16} * 4) + 2;
    const std::size_t at = (record * 57) + 29;
    vectors.replace(at, 12, "0.300000E+00");
    writeFile(dir / "fort.30", vectors);
    const auto run = runStates(dir.path(), {});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("warning: no Hamiltonian"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("at point 9,"), std::string::npos) << run.err;
    const Points points = byPoint(parseStates(run.out));
    // Without rhombic terms M would be kept and levels of one block would
    // cross; now within each block the tracks keep the order of the first
    // point.
    for (const auto& levels : points) {
        std::array<std::vector<double>, 2> order;
        std::array<std::vector<double>, 2> first;
        for (std::size_t j = 0; j < 16; ++j) {
            const auto block = [](const StatesRow& r) {
                return static_cast<std::size_t>(std::lround(std::fabs(std::fmod(r.stateM, 2))));
            };
            order[block(levels[j])].push_back(levels[j].track);
            first[block(points[0][j])].push_back(points[0][j].track);
        }
        if (levels[0].point == static_cast<long>(p)) continue;
        for (std::size_t b = 0; b < 2; ++b) {
            std::vector<double> kept;
            for (const double t : first[b]) {
                if (std::find(order[b].begin(), order[b].end(), t) != order[b].end())
                    kept.push_back(t);
            }
            EXPECT_EQ(order[b], kept) << "point " << levels[0].point;
        }
    }
    const auto parameters = runStates(dir.path(), {"--parameters"});
    EXPECT_EQ(parameters.status, 0);
    EXPECT_NE(parameters.err.find("at point 9,"), std::string::npos) << parameters.err;
}

// Values that the six-digit components cannot tell from zero are 0, and no
// value shows a digit below what they resolve.
TEST(SweepSymmetry, DerivedColumnsCarryOnlyTheDigitsTheComponentsSupport) {
    const struct {
        double x, resolution;
        const char* text;
    } cases[] = {
        {-1.23358e-32, 1e-10, "0"},    {2.22045e-16, 3e-10, "0"},
        {2.718281828, 0.004, "2.718"}, {2.718281828, 4e-7, "2.71828"},
        {0.9996, 0.002, "1"},          {-0.49999, 3e-5, "-0.49999"},
        {12.0000001, 5e-5, "12"},      {1e-3, 1e-3, "0"},
        {0.00123, 2e-5, "0.00123"},    {0.5, 1e-7, "0.5"},
        {-3.2e-5, 2e-5, "-0.00003"},   {123.4564, 2e-3, "123.456"},
        {-2.25, 1e-9, "-2.25"},        {5e-9, 1e-12, "5e-09"},
        {1234567.4, 1e-3, "1234570"},
    };
    for (const auto& c : cases) {
        char out[64];
        EXPECT_EQ(std::string(out, writeResolved(c.x, c.resolution, out)), c.text) << c.x;
    }
    // The S = 0 level of strong antiferromagnetic exchange at D1 = 0: M and
    // S2 vanish to far below the components' digits, on a sweep of that one
    // point (ratios unknown) and on sweeps through it of every kind of
    // rhombic terms.
    for (const char* answers :
         {"-5\n0 0 1\n0\n0.1 0.2\n1\n", "-5\n-5 5 0.1\n0\n0.1 0.2\n1\n",
          "-5\n-5 5 0.1\n0\n0.1 0.1\n1\n", "-5\n-1 1 0.5\n0\n0.2 -0.2\n1\n"}) {
        SCOPED_TRACE(answers);
        ScratchDirectory dir;
        const Points points = sweepStates(dir, answers);
        std::size_t seen = 0;
        for (const auto& levels : points) {
            if (levels[0].D1 != 0) continue;
            ++seen;
            const StatesRow& ground = levels[0];
            EXPECT_EQ(ground.stateS, 0);
            EXPECT_EQ(ground.M, 0);
            EXPECT_EQ(ground.S2, 0);
            EXPECT_EQ(ground.S, 0);
            EXPECT_EQ(ground.spinWeights[0], 1);
            EXPECT_EQ(ground.P12, -1);
        }
        EXPECT_EQ(seen, 1U);
    }
}

// The weights of S = 0..3 add up to 1 on every level and, over the sixteen
// levels of a point, to the multiplicities 1, 3, 5, 7: the trace of each
// projector.  The product state named has the largest |<m1, m2|z>|^2.
TEST(SweepSymmetry, SpinWeightsAddUpToTheMultiplicities) {
    ScratchDirectory dir;
    const Points points = sweepStates(dir, "0.4\n-3 3 0.5\n0\n0.1 0.25\n1\n");
    for (const auto& levels : points) {
        std::array<double, 4> sum{};
        for (const StatesRow& r : levels) {
            double one = 0;
            for (std::size_t S = 0; S < 4; ++S) {
                one += r.spinWeights[S];
                sum[S] += r.spinWeights[S];
            }
            EXPECT_NEAR(one, 1, 1e-4) << "point " << r.point << " level " << r.level;
            EXPECT_GE(r.productWeight, 1.0 / 16 - 1e-6);
            EXPECT_EQ(std::fmod(r.stateM1 * 2, 2) != 0, true);
        }
        for (std::size_t S = 0; S < 4; ++S) EXPECT_NEAR(sum[S], (2.0 * S) + 1, 1e-3);
    }
}

// Every sector decodes to itself, for every scheme; the sectors of U split
// each M-parity block in two, and on one M they are those of P12 up to the
// phase (-i)^M: for M = 0 U = P12, for M = 2 U = -P12.
TEST(SweepSymmetry, SectorsEncodeAndDecodeThemselves) {
    const SymmetryScheme schemes[] = {{true, true, false},
                                      {true, false, false},
                                      {false, true, false},
                                      {false, false, true},
                                      {false, false, false}};
    for (const SymmetryScheme& scheme : schemes) {
        std::set<int> used;
        for (int i = 0; i < FineSector::count; ++i) {
            const FineSector fine = FineSector::fromIndex(i);
            EXPECT_EQ(fine.index(), i);
            const Sector s = sectorOf(fine, scheme);
            const Sector back = Sector::fromIndex(s.index());
            EXPECT_EQ(back.index(), s.index());
            EXPECT_EQ(back.byM, scheme.byM);
            if (scheme.byM) {
                EXPECT_EQ(back.M, fine.M);
            }
            EXPECT_EQ(back.oddM, fine.M % 2 != 0);
            ASSERT_LT(s.index(), Sector::count);
            used.insert(s.index());
        }
        const std::size_t projections = scheme.byM ? 7 : 2;
        const std::size_t signs = scheme.byP12 || scheme.byU ? 2 : 1;
        EXPECT_EQ(used.size(), projections * signs);
    }
    const SymmetryScheme u{false, false, true};
    EXPECT_EQ(sectorOf({0, false}, u).index(), sectorOf({2, true}, u).index());
    EXPECT_NE(sectorOf({0, false}, u).index(), sectorOf({2, false}, u).index());
    EXPECT_EQ(sectorOf({1, false}, u).index(), sectorOf({-1, true}, u).index());
}

ExpField fieldOf(const char* text) {
    ExpField f;
    EXPECT_TRUE(readExpField(text, f)) << text;
    return f;
}

// The gap record against the levels' fields: within the half units of the
// three fields, and NaN or infinite only beside such levels.
TEST(SweepSymmetry, TheGapIsThatOfTheLevels) {
    const struct {
        const char *w1, *w3, *gap;
        bool matches;
    } cases[] = {
        {"-.450000E+01", "-.431326E+01", "0.186740E+00", true},
        {"-.450000E+01", "-.431326E+01", "0.186744E+00", true},   // the unrounded levels
        {"-.450000E+01", "-.431326E+01", "0.186750E+00", true},   // half units of all three
        {"-.450000E+01", "-.431326E+01", "0.186752E+00", false},  // beyond them
        {"-.450000E+01", "-.431326E+01", "0.373488E+00", false},  // another run's gap
        {"-.450000E+01", "-.450000E+01", "0.000000E+00", true},
        {"0.100000-999", "0.300000-999", "0.200000-999", true},
        {"         NaN", "-.431326E+01", "         NaN", true},
        {"-.450000E+01", "-.431326E+01", "         NaN", false},
        {"   -Infinity", "-.431326E+01", "   +Infinity", true},
        {"   -Infinity", "-.431326E+01", "   -Infinity", false},
        {"   -Infinity", "   -Infinity", "         NaN", true},
        {"-.450000E+01", "-.431326E+01", "   +Infinity", false},
        {"-.179769+309", "0.179769+309", "   +Infinity", true},  // beyond the double range
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gapMatchesLevels(fieldOf(c.gap), fieldOf(c.w1), fieldOf(c.w3)), c.matches)
            << c.w1 << " " << c.w3 << " " << c.gap;
    }
    // A gap table of another run with the same points is refused, at the
    // first point where the gaps differ (at D1 = 0 both are the field's).
    ScratchDirectory one;
    ScratchDirectory two;
    ASSERT_EQ(runProgram(one, "1\n0 1 0.5\n0\n0.1 0.2\n0\n").status, 0);
    ASSERT_EQ(runProgram(two, "2\n0 1 0.5\n0\n0.1 0.2\n0\n").status, 0);
    const std::string otherGap = (two.path() / "fort.20").string();
    const auto refused =
        runStates(one.path(), {"--levels-only", "--columns", "2", "--gap", otherGap});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("record 2: not the gap of point 2"), std::string::npos)
        << refused.err;
    EXPECT_EQ(runStates(one.path(), {"--levels-only", "--columns", "2", "--gap", "fort.20"}).status,
              0);
}

// Where no point has sixteen finite levels no level has a track; the
// thinned table keeps every level's rows, as the whole table does.
TEST(SweepSymmetry, ColumnsKeepTheRowsOfLevelsWithoutATrack) {
    ScratchDirectory dir;
    ASSERT_EQ(runProgram(dir, "1e308\n0 1 0.5\n0\n0 0\n1\n").status, 0);
    const auto whole = runStates(dir.path(), {});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const auto thinned = runStates(dir.path(), {"--columns", "2"});
    ASSERT_EQ(thinned.status, 0) << thinned.err;
    const auto rows = parseStates(thinned.out);
    std::set<int> levels;
    for (const StatesRow& r : rows) {
        EXPECT_TRUE(std::isnan(r.track));
        levels.insert(r.level);
    }
    EXPECT_EQ(levels.size(), 16U);
    EXPECT_EQ(rows.size(), parseStates(whole.out).size());  // three points, all kept
}

}  // namespace
}  // namespace vandrolik
