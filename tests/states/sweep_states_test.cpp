// vandrolik-states on sweeps that the program writes, and on tables made
// from them by hand: the physics of the states, the following of levels,
// and the refusal of tables that are not the program's.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "program_runner.h"
#include "states/level_state.h"
#include "states/sweep_reader.h"
#include "states_run.h"
#include "tables/format_exp_field.h"
#include "tables/table_format.h"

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

constexpr std::size_t levelBytes = levelRecordSize;
constexpr std::size_t vectorBytes = vectorRecordSize;

Points statesOf(const ScratchDirectory& dir) {
    const auto states = runStates(dir.path(), {});
    EXPECT_EQ(states.status, 0) << states.err;
    return byPoint(parseStates(states.out));
}

// Record r (from 1) of a table held as bytes.
std::size_t levelRecord(long p, int j) {
    return static_cast<std::size_t>((16L * (p - 1)) + j - 1) * levelBytes;
}
std::size_t vectorRecord(long p, int j, int k) {
    return static_cast<std::size_t>((256L * (p - 1)) + (16L * (j - 1)) + k - 1) * vectorBytes;
}

double field(const std::string& table, std::size_t at) {
    return std::strtod(table.substr(at, 12).c_str(), nullptr);
}

// Along each track: one level at every point, the energy free of jumps (no
// step larger than twice the larger of the steps on either side, beyond the
// six digits of the table), and what `symmetry` gives constant.
template <typename Symmetry>
void expectSmoothTracks(const Points& points, Symmetry symmetry, const char* what) {
    std::array<std::vector<double>, 16> energy;
    std::array<double, 16> first{};
    for (const auto& levels : points) {
        ASSERT_EQ(levels.size(), 16U);
        std::set<int> seen;
        for (const StatesRow& r : levels) {
            const int t = static_cast<int>(r.track);
            ASSERT_TRUE(t >= 1 && t <= 16) << "point " << r.point;
            seen.insert(t);
            auto& e = energy[static_cast<std::size_t>(t - 1)];
            const double s = symmetry(r);
            if (e.empty()) first[static_cast<std::size_t>(t - 1)] = s;
            EXPECT_NEAR(s, first[static_cast<std::size_t>(t - 1)], 1e-4)
                << what << " changes on track " << t << " at point " << r.point;
            e.push_back(r.energy);
        }
        EXPECT_EQ(seen.size(), 16U) << "point " << levels[0].point;
    }
    for (std::size_t t = 0; t < 16; ++t) {
        const auto& e = energy[t];
        for (std::size_t p = 1; p + 2 < e.size(); ++p) {
            const double before = std::fabs(e[p] - e[p - 1]);
            const double step = std::fabs(e[p + 1] - e[p]);
            const double after = std::fabs(e[p + 2] - e[p + 1]);
            EXPECT_LE(step, (2 * std::max(before, after)) + 1e-4)
                << "track " << t + 1 << " jumps after point " << p + 1;
        }
    }
}

// With J alone every level is an exact |S, M>, at -J (S(S + 1) - 15/2) +
// 0.093372 M, with S2 = S(S + 1) and P12 = (-1)^(3 - S): the flip-flop terms
// of S^2 and the coupled basis together.
TEST(SweepStates, ExchangeAloneGivesExactCoupledStates) {
    ScratchDirectory dir;
    const double J = 1.3;
    const Points points = sweepStates(dir, "1.3\n0 0 1\n0\n0.1 0.2\n1\n");
    ASSERT_EQ(points.size(), 1U);
    std::set<std::pair<int, int>> states;
    for (const StatesRow& r : points[0]) {
        const int S = static_cast<int>(r.stateS);
        const int M = static_cast<int>(r.stateM);
        states.insert({S, M});
        EXPECT_NEAR(r.weight, 1, 1e-5) << "level " << r.level;
        EXPECT_NEAR(r.S2, S * (S + 1), 1e-4) << "level " << r.level;
        EXPECT_NEAR(r.S, S, 1e-4);
        EXPECT_NEAR(r.M, M, 1e-5);
        EXPECT_NEAR(r.M2, M * M, 1e-4);
        EXPECT_NEAR(r.P12, (3 - S) % 2 == 0 ? 1 : -1, 1e-5);
        EXPECT_NEAR(r.energy, (-J * ((S * (S + 1)) - 7.5)) + (0.093372 * M), 1e-4)
            << "level " << r.level;
        EXPECT_EQ(r.track, r.level);
    }
    EXPECT_EQ(states.size(), 16U);
}

// With J = 0 and E = 0 every level is a product state |m1, m2> at
// D1 (m1^2 + m2^2 - 5/2) + 0.093372 M; |m1, m2> and |m2, m1> have the same
// energy at every D1, and their levels are the states (|m1, m2> +-
// |m2, m1>) / sqrt(2) of P12 = +-1, each product state of weight 1/2.  For
// m1 = m2, S2 is the diagonal of S^2, 15/2 + 2 m1 m2.
TEST(SweepStates, NoExchangeNoRhombicTermGivesProductStates) {
    ScratchDirectory dir;
    const Points points = sweepStates(dir, "0\n-1 1 0.5\n0\n0 0\n1\n");
    ASSERT_EQ(points.size(), 5U);
    for (const auto& levels : points) {
        for (const StatesRow& r : levels) {
            bool found = false;
            for (int a = 3; a >= -3 && !found; a -= 2) {
                for (int b = a; b >= -3 && !found; b -= 2) {
                    const double m1 = a / 2.0;
                    const double m2 = b / 2.0;
                    const double e =
                        (r.D1 * ((m1 * m1) + (m2 * m2) - 2.5)) + (0.093372 * (m1 + m2));
                    const bool state = a == b ? std::fabs(r.S2 - (7.5 + (2 * m1 * m2))) < 1e-5
                                                    && r.P12 == 1 && r.productWeight == 1
                                              : std::fabs(r.P12) == 1 && r.productWeight == 0.5;
                    found = std::fabs(e - r.energy) < 1e-5 && r.M == m1 + m2
                            && r.M2 == (m1 + m2) * (m1 + m2) && state
                            && std::set<double>{r.stateM1, r.stateM2} == std::set<double>{m1, m2};
                }
            }
            EXPECT_TRUE(found) << "point " << r.point << " level " << r.level << ": E " << r.energy
                               << ", M " << r.M << ", S2 " << r.S2 << ", P12 " << r.P12;
        }
    }
}

// The sixteen vectors of a point are orthonormal, so the S2 add up to the
// trace of S^2 (120), the M2 to that of M^2 (40) and the P12 to that of P12
// (4, the states with m1 = m2), whatever the mixing, to what the six-digit
// components allow.  Read through the library: the table's six-digit S2
// alone would allow 16 x 5e-5.
TEST(SweepStates, ExpectationValuesAddUpToTheTraces) {
    ScratchDirectory dir;
    ASSERT_EQ(runProgram(dir, "1\n-2 2 0.25\n0\n0.1 0.2\n1\n").status, 0);
    SweepReader reader((dir / "fort.10").string(), (dir / "fort.30").string());
    SweepPoint point;
    long points = 0;
    bool mixed = false;
    while (reader.next(point)) {
        ++points;
        double s2 = 0, m2 = 0, p12 = 0, m = 0;
        for (std::size_t j = 0; j < 16; ++j) {
            const LevelState s = describeLevel(point.re[j], point.im[j]);
            ASSERT_TRUE(s.known);
            s2 += s.S2;
            m2 += s.M2;
            p12 += s.P12;
            m += s.M;
            EXPECT_TRUE(s.weight > 0.25 && s.weight <= 1 + 1e-12) << s.weight;
            mixed = mixed || std::fabs(s.S - std::round(s.S)) > 0.05;
        }
        EXPECT_NEAR(s2, 120, 1e-4) << "D1 " << point.D1.value;
        EXPECT_NEAR(m2, 40, 1e-4) << "D1 " << point.D1.value;
        EXPECT_NEAR(p12, 4, 1e-4) << "D1 " << point.D1.value;
        EXPECT_NEAR(m, 0, 1e-4) << "D1 " << point.D1.value;
    }
    EXPECT_EQ(points, 17);
    EXPECT_TRUE(mixed) << "no level mixes S: the sums would test nothing";
}

// Without rhombic terms M is kept: levels of different M cross, and every
// track keeps one integer <M> through the crossings.
TEST(SweepStates, TracksKeepMWithoutRhombicTerms) {
    ScratchDirectory dir;
    const Points points = sweepStates(dir, "0.2\n-2 2 0.02\n0\n0 0\n1\n");
    ASSERT_EQ(points.size(), 201U);
    EXPECT_TRUE(tracksCross(points));
    expectSmoothTracks(
        points, [](const StatesRow& r) { return r.M; }, "<M>");
    for (const auto& levels : points) {
        for (const StatesRow& r : levels) EXPECT_NEAR(r.M, std::round(r.M), 1e-4);
    }
}

// With equal ratios the ions are equivalent: levels even and odd under their
// exchange cross, and every track keeps P12 = +1 or -1.
TEST(SweepStates, TracksKeepTheExchangeParityOfEquivalentIons) {
    ScratchDirectory dir;
    const Points points = sweepStates(dir, "0.3\n-3 3 0.02\n0\n0.2 0.2\n1\n");
    ASSERT_EQ(points.size(), 301U);
    EXPECT_TRUE(tracksCross(points));
    expectSmoothTracks(
        points, [](const StatesRow& r) { return r.P12; }, "<P12>");
    for (const auto& levels : points) {
        for (const StatesRow& r : levels) EXPECT_NEAR(std::fabs(r.P12), 1, 1e-4);
    }
}

// Different ratios: only the odd-M and even-M blocks are kept; levels of one
// block repel, and their tracks follow the order of energy within the block.
TEST(SweepStates, TracksFollowTheEnergyOrderWithinABlock) {
    ScratchDirectory dir;
    const Points points = sweepStates(dir, "1\n-3 3 0.02\n0\n0.1 0.2\n1\n");
    EXPECT_TRUE(tracksCross(points));
    // The block of a level: the parity of the M of its nearest |S, M>.
    expectSmoothTracks(
        points, [](const StatesRow& r) { return std::fabs(std::fmod(r.stateM, 2)); }, "the block");
    for (std::size_t p = 0; p < points.size(); ++p) {
        std::array<std::vector<double>, 2> trackOrder;
        for (const StatesRow& r : points[p]) {
            trackOrder[static_cast<std::size_t>(std::fabs(std::fmod(r.stateM, 2)))].push_back(
                r.track);
        }
        // Within a block the tracks come in the order of the first point.
        for (const auto& order : trackOrder) {
            if (p == 0) continue;
            std::vector<double> before;
            for (const StatesRow& r : points[0]) {
                if (std::find(order.begin(), order.end(), r.track) != order.end())
                    before.push_back(r.track);
            }
            EXPECT_EQ(order, before) << "D1 " << points[p][0].D1;
        }
    }
}

// A sweep of two blocks, its tables by hand: at point p, levels j and j + 1
// (of different blocks, at a crossing) made exactly degenerate and their
// vectors mixed half and half, as the solver may return them there.
struct HandMade {
    std::string levels;
    std::string vectors;
};

HandMade tablesOf(const ScratchDirectory& dir) {
    return {readFile(dir / "fort.10"), readFile(dir / "fort.30")};
}

std::string fieldOf(double x) {
    char f[12];
    formatExpField(x, f);
    return {f, 12};
}

TEST(SweepStates, ADegeneratePointKeepsEveryTrack) {
    ScratchDirectory dir;
    const Points original = sweepStates(dir, "0.5\n-2 2 0.1\n0\n0.1 0.2\n1\n");
    // The closest pair of neighbouring levels of different blocks inside the
    // sweep.
    long p = 0;
    int j = 0;
    double closest = 1e9;
    for (std::size_t q = 5; q + 5 < original.size(); ++q) {
        for (int l = 1; l < 16; ++l) {
            const StatesRow& a = original[q][static_cast<std::size_t>(l - 1)];
            const StatesRow& b = original[q][static_cast<std::size_t>(l)];
            if (std::fmod(a.stateM - b.stateM, 2) != 0 && b.energy - a.energy < closest) {
                closest = b.energy - a.energy;
                p = static_cast<long>(q) + 1;
                j = l;
            }
        }
    }
    ASSERT_GT(p, 0);
    HandMade t = tablesOf(dir);
    const std::string w = t.levels.substr(levelRecord(p, j) + 15, 12);
    t.levels.replace(levelRecord(p, j + 1) + 15, 12, w);
    for (int k = 1; k <= 16; ++k) {
        const std::size_t a = vectorRecord(p, j, k);
        const std::size_t b = vectorRecord(p, j + 1, k);
        const double za = field(t.vectors, a + 29);
        const double zb = field(t.vectors, b + 29);
        t.vectors.replace(b + 15, 12, w);
        t.vectors.replace(a + 29, 12, fieldOf((za + zb) / std::sqrt(2.0)));
        t.vectors.replace(b + 29, 12, fieldOf((za - zb) / std::sqrt(2.0)));
    }
    writeFile(dir / "fort.10", t.levels);
    writeFile(dir / "fort.30", t.vectors);
    const Points changed = statesOf(dir);
    ASSERT_EQ(changed.size(), original.size());
    // The two levels are told apart by their blocks again: each has the
    // state of the unmixed table.
    for (const int l : {j - 1, j}) {
        const auto& was = original[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(l)];
        for (const auto& r : changed[static_cast<std::size_t>(p - 1)]) {
            if (r.track != was.track) continue;
            EXPECT_NEAR(r.M, was.M, 1e-4) << "level " << l + 1;
            EXPECT_NEAR(r.S2, was.S2, 1e-4) << "level " << l + 1;
            EXPECT_EQ(r.stateM, was.stateM) << "level " << l + 1;
        }
    }
    for (std::size_t q = 0; q < original.size(); ++q) {
        std::multiset<double> a, b;
        for (std::size_t l = 0; l < 16; ++l) {
            if (static_cast<long>(q) + 1 == p
                && (l + 1 == static_cast<std::size_t>(j) || l == static_cast<std::size_t>(j))) {
                a.insert(original[q][l].track);
                b.insert(changed[q][l].track);
            } else {
                EXPECT_EQ(changed[q][l].track, original[q][l].track)
                    << "point " << q + 1 << " level " << l + 1;
            }
        }
        EXPECT_EQ(a, b);
    }
}

// A point where the solver did not converge: its vectors NaN.  Its energies
// stay, its state columns are nan, and the tracks go on as before.
TEST(SweepStates, APointWithoutVectorsKeepsEnergiesAndTracks) {
    ScratchDirectory dir;
    const Points original = sweepStates(dir, "0.5\n-2 2 0.1\n0\n0.1 0.2\n1\n");
    const long p = 17;
    HandMade t = tablesOf(dir);
    for (int j = 1; j <= 16; ++j) {
        for (int k = 1; k <= 16; ++k) {
            t.vectors.replace(vectorRecord(p, j, k) + 29, 26, "         NaN           NaN");
        }
    }
    writeFile(dir / "fort.30", t.vectors);
    const Points changed = statesOf(dir);
    ASSERT_EQ(changed.size(), original.size());
    for (std::size_t q = 0; q < original.size(); ++q) {
        for (std::size_t l = 0; l < 16; ++l) {
            const StatesRow& a = original[q][l];
            const StatesRow& b = changed[q][l];
            EXPECT_EQ(b.energy, a.energy);
            EXPECT_EQ(b.track, a.track) << "point " << q + 1 << " level " << l + 1;
            if (static_cast<long>(q) + 1 == p) {
                for (const double v : {b.M, b.M2, b.S2, b.S, b.P12, b.stateS, b.stateM, b.weight}) {
                    EXPECT_TRUE(std::isnan(v));
                }
            } else {
                EXPECT_EQ(b.M, a.M);
            }
        }
    }
}

// Tables that are not a matching pair the program wrote: one line on standard
// error naming the file, the record and the fault, exit status 1, no output
// file with -o, and on standard output the points before the fault.
TEST(SweepStates, RefusesBadTablesWithOneLine) {
    ScratchDirectory dir;
    ASSERT_EQ(runProgram(dir, "1\n-1 1 1\n0\n0.1 0.2\n1\n").status, 0);
    const HandMade good = tablesOf(dir);
    const struct {
        const char* what;
        std::string levels;
        std::string vectors;
        const char* message;
        long pointsBefore;
    } cases[] = {
        {"an energy of point 2 differs", good.levels,
         std::string(good.vectors).replace(vectorRecord(2, 3, 5) + 16, 1, "9"),
         "fort.30: record 293: point 2, level 3: its D1 and w(j) fields differ from those of "
         "record 19 of fort.10: "
         "it does not match",
         1},
        {"vectors cut inside a record", good.levels,
         good.vectors.substr(0, good.vectors.size() - 20),
         "fort.30: record 768: the file ends inside it (37 of 57 bytes)", 2},
        {"vectors of two points only", good.levels, good.vectors.substr(0, 512 * vectorBytes),
         "fort.30: ends after record 512, inside point 3 of fort.10 (256 records a point): it does "
         "not match",
         2},
        {"vectors of a longer sweep", good.levels,
         good.vectors + good.vectors.substr(0, vectorBytes),
         "fort.30: record 769: the table holds more records than the 3 points of fort.10 need", 3},
        {"levels cut inside a point", good.levels.substr(0, 20 * levelBytes), good.vectors,
         "fort.10: ends after record 20, inside point 2 (16 records a point)", 1},
        {"a level record without its CR", std::string(good.levels).erase(levelRecord(1, 5) + 27, 1),
         good.vectors, "fort.10: record 5: not 29 bytes ending in CR LF", 0},
        {"a level field that is no number",
         std::string(good.levels).replace(levelRecord(1, 3) + 18, 1, "x"), good.vectors,
         "fort.10: record 3: the w(j) field", 0},
        {"a component that is no number", good.levels,
         std::string(good.vectors).replace(vectorRecord(3, 1, 10) + 29, 12, "  0.5       "),
         "fort.30: record 522: the Re z(k, j) field \"  0.5       \" is not a number", 2},
        {"a D1 field that is not blank-separated",
         std::string(good.levels).replace(levelRecord(2, 1) + 13, 1, "0"), good.vectors,
         "fort.10: record 17: column 14 is not blank", 1},
    };
    for (const auto& c : cases) {
        writeFile(dir / "fort.10", c.levels);
        writeFile(dir / "fort.30", c.vectors);
        const auto toStdout = runStates(dir.path(), {});
        EXPECT_EQ(toStdout.status, 1) << c.what;
        EXPECT_EQ(toStdout.err.find("vandrolik-states: "), 0U) << c.what;
        EXPECT_NE(toStdout.err.find(c.message), std::string::npos)
            << c.what << ": " << toStdout.err;
        EXPECT_EQ(std::count(toStdout.err.begin(), toStdout.err.end(), '\n'), 1) << toStdout.err;
        const auto rows = parseStates(toStdout.out);
        EXPECT_EQ(static_cast<long>(rows.size()), 16 * c.pointsBefore) << c.what;
        if (c.pointsBefore > 0) {
            EXPECT_NE(toStdout.err.find("stops after point " + std::to_string(c.pointsBefore)),
                      std::string::npos)
                << toStdout.err;
        }
        const auto toFile = runStates(dir.path(), {"-o", "states.csv"});
        EXPECT_EQ(toFile.status, 1) << c.what;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            EXPECT_EQ(entry.path().filename().string().find("states.csv"), std::string::npos)
                << c.what << ": " << entry.path() << " left behind";
        }
    }
    std::filesystem::remove(dir / "fort.30");
    const auto missing = runStates(dir.path(), {});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "vandrolik-states: fort.30: cannot open: No such file or directory\n")
        << "nothing was written, so there is no place where the table stops";
}

// Every field of the table is one that Python's float and gnuplot read: no
// exponent without its letter, nan and inf spelt so; -o writes the same
// bytes as standard output, and the tables' own decimals come through.
TEST(SweepStates, WritesNumbersThatEveryReaderReads) {
    ScratchDirectory dir;
    ASSERT_EQ(runProgram(dir, "1\n-1 1 0.5\n0\n0.1 0.2\n1\n").status, 0);
    HandMade t = tablesOf(dir);
    // The last point moved to a huge D1, with an infinite and a NaN level.
    for (int j = 1; j <= 16; ++j) {
        t.levels.replace(levelRecord(5, j) + 1, 12, "0.123457+100");
        for (int k = 1; k <= 16; ++k)
            t.vectors.replace(vectorRecord(5, j, k) + 1, 12, "0.123457+100");
    }
    for (const auto& [j, text] : {std::pair{15, "         NaN"}, std::pair{16, "   +Infinity"}}) {
        t.levels.replace(levelRecord(5, j) + 15, 12, text);
        for (int k = 1; k <= 16; ++k) t.vectors.replace(vectorRecord(5, j, k) + 15, 12, text);
    }
    writeFile(dir / "fort.10", t.levels);
    writeFile(dir / "fort.30", t.vectors);
    const auto out = runStates(dir.path(), {});
    ASSERT_EQ(out.status, 0) << out.err;
    const std::regex number(R"(-?(nan|inf|(\d+(\.\d*)?|\.\d+)(e[-+]?\d+)?))");
    std::size_t lines = 0;
    std::size_t start = out.out.find('\n') + 1;
    while (start < out.out.size()) {
        const std::size_t end = out.out.find('\n', start);
        const std::string line = out.out.substr(start, end - start);
        std::size_t from = 0;
        for (int f = 0; f < 14; ++f) {
            const std::size_t comma = line.find(',', from);
            const std::string text =
                line.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            EXPECT_TRUE(std::regex_match(text, number)) << "\"" << text << "\" in " << line;
            from = comma + 1;
        }
        ++lines;
        start = end + 1;
    }
    EXPECT_EQ(lines, 80U);
    EXPECT_NE(out.out.find("\n5,1.23457e+99,15,nan,nan,"), std::string::npos);
    EXPECT_NE(out.out.find("\n5,1.23457e+99,16,inf,inf,"), std::string::npos);
    EXPECT_NE(out.out.find("\n1,-1,1,"), std::string::npos);
    ASSERT_EQ(runStates(dir.path(), {"-o", "states.csv", "fort.10"}).status, 0);
    EXPECT_EQ(readFile(dir / "states.csv"), out.out);
}

TEST(SweepStates, AnswersHelpAndVersion) {
    ScratchDirectory dir;
    for (const char* option : {"-h", "--help"}) {
        const auto r = runStates(dir.path(), {option});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.find("usage: vandrolik-states [-o FILE]"), 0U) << r.out;
    }
    const auto v = runStates(dir.path(), {"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, std::string("vandrolik-states ") + VANDROLIK_VERSION_TEXT + "\n");
    const auto bad = runStates(dir.path(), {"--colour"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("unknown option --colour"), std::string::npos);
}

// Standard output that takes only part of the table (a file size limit):
// the message names the last point written whole, and the output holds
// exactly that many whole points.
TEST(SweepStates, AFailedWriteNamesTheLastPointWrittenWhole) {
    ScratchDirectory dir;
    ASSERT_EQ(runProgram(dir, "1\n-5 5 0.005\n0\n0.1 0.2\n1\n").status, 0);
    const std::string command = "cd '" + dir.path().string() + "' && bash -c \"trap '' XFSZ; "
                                "ulimit -f 1500; '" VANDROLIK_STATES "' > out.csv 2> err\"";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string err = readFile(dir / "err");
    const std::smatch m = [&] {
        std::smatch found;
        std::regex_search(err, found, std::regex("stops after point ([0-9]+)\\)"));
        return found;
    }();
    ASSERT_EQ(m.size(), 2U) << err;
    const long named = std::stol(m[1]);
    // Whole points in the output: those with all sixteen rows.
    const std::string out = readFile(dir / "out.csv");
    std::map<long, int> rows;
    std::size_t at = out.find('\n') + 1;
    for (std::size_t next; (next = out.find('\n', at)) != std::string::npos; at = next + 1) {
        ++rows[std::stol(out.substr(at, out.find(',', at) - at))];
    }
    long whole = 0;
    while (rows[whole + 1] == 16) ++whole;
    EXPECT_GT(whole, 100);
    EXPECT_EQ(named, whole) << err;
}

}  // namespace
}  // namespace vandrolik
