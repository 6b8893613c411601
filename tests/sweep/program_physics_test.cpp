// The numbers in the tables, checked against the pair Hamiltonian built here
// independently from spin operators and diagonalised by Jacobi rotations.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_runner.h"
#include "support/jacobi_hermitian.h"
#include "support/spin_hamiltonian.h"

namespace vandrolik::test {
namespace {

// A 12-column exponent field as a double; a three-digit exponent has no
// letter ("0.123457+100").
double parseField(const std::string& field) {
    // The last sign in the field belongs either to the exponent or to the number itself, so
    // searching from the end finds the exponent when there is one.
    const std::size_t sign = field.find_last_of("+-");
    // The npos test has to come first, because field[sign - 1] would otherwise read out of range.
    // A sign at index 0 or 1 is the number's own, and one after 'E' is already in a form strtod
    // reads.
    if (sign == std::string::npos || sign < 2 || field[sign - 1] == 'E') {
        return std::strtod(field.c_str(), nullptr);
    }
    // In "0.123457+100" the sign is at index 8, so the text becomes "0.123457E+100". Without the
    // letter strtod would stop at the sign and return 0.123457.
    const std::string text = field.substr(0, sign) + 'E' + field.substr(sign);
    return std::strtod(text.c_str(), nullptr);
}

// The numbers of a table, record by record.
std::vector<std::vector<double>> parseTable(const std::string& table, std::size_t values) {
    // One leading character, a 12-column field, then two separating columns and 12 more for each
    // value, then "\r\n". One value gives 29 bytes and three give 57.
    const std::size_t size = 1 + 12 + values * 14 + 2;
    std::vector<std::vector<double>> records;
    EXPECT_EQ(table.size() % size, 0U);
    // The size check above does not stop the function, so this bound keeps a cut-off last record
    // from being read past the end.
    for (std::size_t at = 0; at + size <= table.size(); at += size) {
        EXPECT_EQ(table.substr(at + size - 2, 2), "\r\n");
        std::vector<double> record = {parseField(table.substr(at + 1, 12))};
        for (std::size_t v = 0; v < values; ++v) {
            // The first value starts at 1 + 12 + 2 = 15, and the next ones follow 14 columns
            // apart.
            record.push_back(parseField(table.substr(at + 15 + 14 * v, 12)));
        }
        records.push_back(record);
    }
    return records;
}

// One unit in the sixth significant digit of x, the resolution of the tables.
double lastPrintedDigit(double x) {
    // The logarithm of zero is minus infinity, which would make the unit 0 and the callers'
    // quotients meaningless.
    if (x == 0) return 1e-12;
    // For 12.3456 the floor of the logarithm is 1, so the unit is 1e-4; for 0.7 it is -1, so the
    // unit is 1e-6.
    return std::pow(10.0, std::floor(std::log10(std::fabs(x))) - 5);
}

// The tests fill this by position and all fields are doubles, so reordering them would change the
// sweeps without a compile error.
struct Sweep {
    double J, D1min, D1max, step, ratioE1D1, ratioE2D2;
};

// Seventeen significant digits let a double survive the trip through text, so the reference can
// start from the same values. The third answer is a constant that hamiltonianAt does not use, in
// keeping with D2 following D1.
std::string answers(const Sweep& s, int matz) {
    char text[256];
    std::snprintf(text, sizeof text, "%.17g\n%.17g %.17g %.17g\n-7\n%.17g %.17g\n%d\n", s.J,
                  s.D1min, s.D1max, s.step, s.ratioE1D1, s.ratioE2D2, matz);
    return text;
}

// In the first sweep of the test below, D1 = 2 gives {0.7, 2, 0.5, 2, 0.2}: only J stays fixed
// from point to point.
ReferenceMatrix hamiltonianAt(const Sweep& s, double D1) {
    // At every point D2 follows D1, and the E's follow from the ratios.
    return spinHamiltonian({s.J, D1, D1 * s.ratioE1D1, D1, D1 * s.ratioE2D2});
}

// Callers compare entry j with record j of a point, so these levels must come in the same order as
// the table's.
std::vector<double> referenceLevels(const ReferenceMatrix& h) {
    return jacobiHermitianEigenvalues(std::vector<std::complex<double>>(h.a.begin(), h.a.end()),
                                      16);
}

TEST(TableValues, AgreeWithTheSpinHamiltonianToThePrintedDigits) {
    const Sweep sweeps[] = {
        {0.7, -2, 2, 1, 0.25, 0.1},  // E2/D2 = 0.1 at D1 = 2 means D2 = 2, E2 = 0.2
        {-1.3, 0.5, 3.5, 0.75, 0.3, -0.2},
        {12, -40, 40, 20, 1.0 / 3, 0.05},
    };
    for (const Sweep& s : sweeps) {
        for (int matz : {0, 1}) {
            SCOPED_TRACE(answers(s, matz));
            ScratchDirectory dir;
            const RunResult run = runProgram(dir, answers(s, matz));
            ASSERT_EQ(run.status, 0) << run.err;
            const auto levels = parseTable(readFile(dir / "fort.10"), 1);
            const auto gaps = parseTable(readFile(dir / "fort.20"), 1);
            // Sixteen levels stand against one gap at each point. The indexing by 16 * point + j
            // below relies on this, so a mismatch ends the test here.
            ASSERT_EQ(levels.size(), 16 * gaps.size());
            ASSERT_GT(gaps.size(), 0U);
            double worst = 0;  // in units of the last printed digit
            for (std::size_t point = 0; point < gaps.size(); ++point) {
                const double D1 = s.D1min + static_cast<double>(point) * s.step;
                const std::vector<double> w = referenceLevels(hamiltonianAt(s, D1));
                // The table shows six digits, so this near-exact comparison works only because
                // each D1 in these sweeps, such as 1.25 or 2.75, fits in six. A new sweep needs
                // the same property.
                EXPECT_DOUBLE_EQ(gaps[point][0], D1);
                for (std::size_t j = 0; j < 16; ++j) {
                    const auto& record = levels[16 * point + j];
                    EXPECT_DOUBLE_EQ(record[0], D1);
                    const double off = std::fabs(record[1] - w[j]) / lastPrintedDigit(w[j]);
                    worst = std::max(worst, off);
                    EXPECT_LE(off, 1.0)
                        << "D1 " << D1 << " level " << j + 1 << ": " << record[1] << " vs " << w[j];
                }
                const double gap = w[2] - w[0];
                // The gap is a difference of levels and inherits their absolute error, so a small
                // gap between large levels needs the extra term scaled by the lowest level.
                EXPECT_LE(std::fabs(gaps[point][1] - gap),
                          lastPrintedDigit(gap) + 1e-12 * std::fabs(w[0]))
                    << "gap at D1 " << D1;
            }
            std::printf("worst level deviation: %.3f of the last printed digit\n", worst);
        }
    }
}

// The dialogues whose levels came out NaN (from exchange and zero-field
// terms some 1e300 apart, or from elements beyond about 1e101 on the
// eigenvalue path): every record is a number, and every level lies within
// 2e-6 of the largest plus half a unit of its last digit from a reference
// computed in long double.
TEST(TableValues, AreNumbersForParametersFarApartInMagnitude) {
    // Where D1min equals D1max the sweep has a single point, whatever the step. The third entry
    // spans about 8.4 steps and so covers several points.
    const Sweep sweeps[] = {
        {1, 5.9e-300, 5.9e-300, 1, 0.1, 0.2},
        {3.3854187743302817e-70, -4.921235548890536e+43, -4.921235548890536e+43, 1e50,
         -0.24125925551611413, -0.07772572178311166},
        {-1.0744080230155865e-167, 2.4249106676870653e-180, 4.457723007789528e-180,
         2.4249106676870656e-181, 0.09989326145114974, -0.22988408540329397},
        {0, -8.504419245433153e+290, -8.504419245433153e+290, 1e308, -0.39834718029633615,
         -0.28491463633995817},
        {4e101, 4e101, 4e101, 1e101, 0.1, 0.2},
    };
    for (const int matz : {0, 1}) {
        for (const Sweep& s : sweeps) {
            SCOPED_TRACE(answers(s, matz));
            ScratchDirectory dir;
            const RunResult run = runProgram(dir, answers(s, matz));
            ASSERT_EQ(run.status, 0) << run.err;
            const std::string levelTable = readFile(dir / "fort.10");
            EXPECT_EQ(levelTable.find("NaN"), std::string::npos);
            // The numbers in "fort.30" are not compared in this test, so the text search is the
            // only check on them, and it applies only when eigenvectors were asked for.
            if (matz != 0) {
                EXPECT_EQ(readFile(dir / "fort.30").find("NaN"), std::string::npos);
            }
            const auto levels = parseTable(levelTable, 1);
            ASSERT_GT(levels.size(), 0U);
            for (std::size_t point = 0; point < levels.size() / 16; ++point) {
                const double D1 = s.D1min + static_cast<double>(point) * s.step;
                const ReferenceMatrix h = hamiltonianAt(s, D1);
                std::vector<long double> a(256);
                // Only real parts reach the symmetric solver, so this reference holds only while
                // the Hamiltonian has no imaginary elements; a term that added some would be
                // dropped here silently.
                for (std::size_t i = 0; i < a.size(); ++i) a[i] = h.a[i].real();
                const std::vector<long double> w = jacobiSymmetricEigenvalues(a, 16);
                // Taking the larger of the two ends gives the largest magnitude only because the
                // levels are sorted.
                const long double largest = std::max(std::fabs(w.front()), std::fabs(w.back()));
                for (std::size_t j = 0; j < 16; ++j) {
                    const double shown = levels[16 * point + j][1];
                    // A level far smaller than the largest one still carries rounding error on the
                    // scale of the largest, so a tolerance relative to the level itself would be
                    // too strict.
                    EXPECT_LE(std::fabs(shown - w[j]),
                              2e-6L * largest + 0.5 * lastPrintedDigit(shown))
                        << "D1 " << D1 << " level " << j + 1 << ": " << shown << " vs "
                        << static_cast<double>(w[j]);
                }
            }
        }
    }
}

// An eigenvector is fixed only up to a phase, and among equal levels only up to a rotation. The
// test therefore checks Hz = wz and orthonormality instead of comparing with reference vectors.
TEST(EigenvectorTable, HoldsOrthonormalEigenvectorsOfEachPointsHamiltonian) {
    const Sweep s{1, -1, 1, 1, 0.2, 0.15};
    ScratchDirectory dir;
    const RunResult run = runProgram(dir, answers(s, 1));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto levels = parseTable(readFile(dir / "fort.10"), 1);
    const auto vectors = parseTable(readFile(dir / "fort.30"), 3);
    ASSERT_EQ(levels.size(), 3U * 16);
    ASSERT_EQ(vectors.size(), 3U * 256);
    double worstResidual = 0, worstInner = 0;
    for (std::size_t point = 0; point < 3; ++point) {
        const double D1 = s.D1min + static_cast<double>(point) * s.step;
        const ReferenceMatrix h = hamiltonianAt(s, D1);
        std::vector<std::vector<std::complex<double>>> z(16);
        std::vector<double> w(16);
        double scale = 1;
        for (std::size_t j = 0; j < 16; ++j) {
            for (std::size_t k = 0; k < 16; ++k) {
                // Records run by point, then vector, then component: point 1, j = 2, k = 3 is
                // record 256 + 32 + 3 = 291. Each holds D1, the level, and the real and imaginary
                // parts.
                const auto& r = vectors[256 * point + 16 * j + k];
                ASSERT_DOUBLE_EQ(r[0], D1);
                // Exact equality is meant: both tables must print the same digits for a level, and
                // the same digits parse to the same double.
                ASSERT_EQ(r[1], levels[16 * point + j][1]) << "the level of vector " << j + 1;
                z[j].emplace_back(r[2], r[3]);
            }
            w[j] = levels[16 * point + j][1];
            // Starting from 1 keeps the residual from being divided by a tiny number when all
            // levels are small.
            scale = std::max(scale, std::fabs(w[j]));
        }
        for (std::size_t j = 0; j < 16; ++j) {
            for (std::size_t r = 0; r < 16; ++r) {
                std::complex<double> hz = 0;
                for (std::size_t c = 0; c < 16; ++c) {
                    // The matrix is indexed from 1, the vectors from 0.
                    hz += h(static_cast<int>(r + 1), static_cast<int>(c + 1)) * z[j][c];
                }
                worstResidual = std::max(worstResidual, std::abs(hz - w[j] * z[j][r]) / scale);
            }
            for (std::size_t i = 0; i < 16; ++i) {
                std::complex<double> inner = 0;
                for (std::size_t k = 0; k < 16; ++k) inner += std::conj(z[i][k]) * z[j][k];
                // With i equal to j this checks the length of the vector, otherwise that two
                // vectors are orthogonal.
                worstInner = std::max(worstInner, std::abs(inner - (i == j ? 1.0 : 0.0)));
            }
        }
    }
    std::printf("max |Hz - wz| / max(1, |w|) = %.3g, max |<zi, zj> - delta| = %.3g\n",
                worstResidual, worstInner);
    // Six printed digits per component leave errors of a few 1e-6.
    EXPECT_LE(worstResidual, 1e-5);
    EXPECT_LE(worstInner, 1e-5);
}

TEST(EigenvectorTable, OnlyWhenAskedFor) {
    ScratchDirectory dir;
    // A file left from before shows that a run without eigenvectors neither empties nor removes
    // it.
    writeFile(dir / "fort.30", "old vectors");
    ASSERT_EQ(runProgram(dir, "1\n0 1 1\n0\n0 0\n0\n").status, 0);
    EXPECT_EQ(readFile(dir / "fort.30"), "old vectors");
    // An empty fifth answer keeps the eigenvector answer at its start, yes;
    // so do other non-zero answers.
    for (const char* yes : {",\n", "1\n", "-1\n", "2\n"}) {
        SCOPED_TRACE(yes);
        ScratchDirectory fresh;
        ASSERT_EQ(runProgram(fresh, std::string("1\n0 1 1\n0\n0 0\n") + yes).status, 0);
        // D1 = 0 and 1 make two points, each with 16 vectors of 16 components in 57-byte records:
        // 29184 bytes.
        EXPECT_EQ(readFile(fresh / "fort.30").size(), 2U * 256 * 57);
    }
}

}  // namespace
}  // namespace vandrolik::test
