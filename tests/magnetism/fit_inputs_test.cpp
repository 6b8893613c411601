// What a fit reads: value lists, data files and their faults, and part
// files, which must give back the whole fit's settings bit for bit and
// refuse to mix fits.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "magnetism/fit_data.h"
#include "magnetism/fit_part_file.h"
#include "magnetism_tool/number_list.h"

namespace vandrolik {
namespace {

TEST(DataFile, ReadsColumnsByTheirNamesWithOrWithoutSigma) {
    // The header decides the columns: chi stands before T, with a space after the comma, and a chi
    // column turns the requested chiT into DataKind::chi.
    const DataSet chi =
        parseDataText("# a comment\nchi, T\n0.5, 2\n\n0.25,4\n", "a.csv", DataKind::chiT);
    EXPECT_EQ(chi.kind, DataKind::chi);
    EXPECT_EQ(chi.T, (std::vector<double>{2.0, 4.0}));
    EXPECT_EQ(chi.y, (std::vector<double>{0.5, 0.25}));
    // Without a sigma column each row gets sigma 1, so the weights stay usable, and hasSigma is
    // what tells these from measured errors.
    EXPECT_EQ(chi.sigma, (std::vector<double>{1.0, 1.0}));
    EXPECT_FALSE(chi.hasSigma);
    EXPECT_EQ(chi.lastLine, 5);
    // Here the lines end in CR LF and T is the last column, so a carriage return left in place
    // would spoil both the name T and the value 1.8.
    const DataSet m =
        parseDataText("sigma,M,B,T\r\n0.1,1.5,2,1.8\r\n", "m.csv", DataKind::magnetization);
    EXPECT_TRUE(m.hasSigma);
    EXPECT_EQ(m.B, (std::vector<double>{2.0}));
    EXPECT_EQ(m.T, (std::vector<double>{1.8}));
    EXPECT_EQ(m.sigma, (std::vector<double>{0.1}));
}

TEST(DataFile, AFaultIsOneLineNamingFileLineAndFault) {
    struct Case {
        const char* text;
        DataKind kind;
        const char* message;
    };
    const Case cases[] = {
        {"T,chiT\n", DataKind::chiT, "d.csv: no data below the header"},
        {"", DataKind::chiT, "d.csv: no header line"},
        {"T,M\n1,2\n", DataKind::chiT, "d.csv:1: no column chiT or chi in the header"},
        {"T,M\n1,2\n", DataKind::magnetization, "d.csv:1: no column B in the header"},
        {"T,C\n1,2\n", DataKind::heatCapacity, "d.csv:1: no column C_R in the header"},
        {"T,chiT\n2,1\n4,x\n", DataKind::chiT, "d.csv:3: column chiT: not a number: 'x'"},
        {"T,chiT\n2,1\n4\n", DataKind::chiT, "d.csv:3: no value in column chiT"},
        {"#\nT,chiT\n0,1\n", DataKind::chiT, "d.csv:3: T must be > 0 K"},
        {"T,chiT\n-2,1\n", DataKind::chiT, "d.csv:2: T must be > 0 K"},
        {"T,chiT,sigma\n2,1,0\n", DataKind::chiT, "d.csv:2: sigma must be > 0"},
        {"T,B,M\n2,-1,1\n", DataKind::magnetization, "d.csv:2: B must be >= 0 T"},
        {"T,chiT\n2,1e999\n", DataKind::chiT, "d.csv:2: column chiT: not a number: '1e999'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseDataText(c.text, "d.csv", c.kind);
            // Reached only when the parser returns normally; an exception of another type than
            // DataError leaves the test and fails it too.
            ADD_FAILURE() << "no fault reported";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// The values are picked to strain the text form: 1/3 and multiples of 0.1 have no exact binary
// value, and the first file name holds a space and a line break, which must not be taken for
// separators.
FitProblem aProblem() {
    FitProblem p;
    p.values[axisJ] = parseList("list", "-10:0:0.1");
    p.values[axisD] = parseList("list", "-1,0.3");
    p.values[axisR] = {1.0 / 3.0};
    p.values[axisG] = {2.01};
    p.tip = true;
    p.field = 0.1;
    DataSet d = parseDataText("T,chiT,sigma\n2,0.1,0.01\n3.3,0.2,0.02\n",
                              "with space\nand line.csv", DataKind::chiT);
    p.data.push_back(d);
    p.data.push_back(parseDataText("T,B,M\n2,7,5.9\n", "m.csv", DataKind::magnetization));
    return p;
}

TEST(PartFile, TheProblemComesBackBitForBit) {
    const FitProblem p = aProblem();
    // Equal texts alone would not reveal a setting that the writer leaves out, since both texts
    // would lack it; the fields are therefore compared one by one as well.
    const std::string text = problemText(p);
    const FitProblem q = problemFromText(text);
    EXPECT_EQ(problemText(q), text);
    for (int a = 0; a < gridAxes; ++a) EXPECT_EQ(q.values[a], p.values[a]) << gridAxisNames[a];
    ASSERT_EQ(q.data.size(), 2U);
    EXPECT_EQ(q.data[0].file, p.data[0].file);
    EXPECT_EQ(q.data[0].T, p.data[0].T);
    EXPECT_EQ(q.data[0].sigma, p.data[0].sigma);
    EXPECT_EQ(q.data[1].B, p.data[1].B);
    EXPECT_TRUE(q.tip);
    EXPECT_FALSE(q.impurity);
}

// Writes one part file and returns its path. chi2 is 0.1 times the grid index whatever the part,
// so a joined grid can be checked by index alone. A name used again overwrites the earlier file.
std::string writtenPart(const FitProblem& p, std::size_t part, std::size_t parts,
                        const std::string& name) {
    std::vector<GridValue> grid(p.gridPoints());
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = {0.1 * static_cast<double>(i), 2.0, 1e-4, 0.0, 0.0};
    std::string file = testing::TempDir() + name;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    const std::string text = partFileText(p, part, parts, grid);
    EXPECT_TRUE(f && std::fwrite(text.data(), 1, text.size(), f) == text.size());
    std::fclose(f);
    return file;
}

TEST(PartFile, JoinsTheWholeGridAndRefusesMixedOrMissingParts) {
    const FitProblem p = aProblem();
    std::vector<PartFile> parts;
    for (std::size_t k = 0; k < 3; ++k)
        parts.push_back(readPartFile(writtenPart(p, k, 3, "part" + std::to_string(k))));
    // The parts are handed over as 2, 0, 1, so their order in the list must not matter.
    const auto [q, grid] = joinParts({parts[2], parts[0], parts[1]});
    ASSERT_EQ(grid.size(), p.gridPoints());
    for (std::size_t i = 0; i < grid.size(); ++i)
        EXPECT_EQ(grid[i].chi2, 0.1 * static_cast<double>(i));

    FitProblem other = p;
    // Differs from 0.2 by 1e-16, which 15 significant digits would round away: the data must be
    // compared at full precision.
    other.data[0].y[1] = 0.2000000000000001;
    const PartFile foreign = readPartFile(writtenPart(other, 1, 3, "foreign"));
    // Carries index 1, as the part it replaces does, and the same problem; only the number of
    // parts, 2 against 3, gives it away.
    const PartFile ofTwo = readPartFile(writtenPart(p, 1, 2, "oftwo"));
    struct Case {
        const char* what;
        std::vector<PartFile> parts;
    };
    const Case cases[] = {
        {"a part of other data", {parts[0], foreign, parts[2]}},
        {"a part missing", {parts[0], parts[2]}},
        {"a part twice", {parts[0], parts[1], parts[1], parts[2]}},
        {"parts of different splits", {parts[0], ofTwo, parts[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(joinParts(c.parts), PartError);
    }
    // A part file changed after it was written fails its digest.
    const std::string file = writtenPart(p, 0, 3, "changed");
    // Mode r+b overwrites one byte in place without truncating, and closing flushes it before the
    // file is read again.
    std::FILE* f = std::fopen(file.c_str(), "r+b");
    std::fseek(f, 120, SEEK_SET);
    std::fputc('Z', f);
    std::fclose(f);
    EXPECT_THROW(readPartFile(file), PartError);
}

}  // namespace
}  // namespace vandrolik
