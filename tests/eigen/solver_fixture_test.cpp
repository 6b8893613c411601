// The routines against the fixture kept from before the lane rewrite: every
// bit of every array of every case (eigenvalues, eigenvectors, Householder
// data, work arrays, untouched positions) and ierr must be what the routines
// gave when the fixture was written.  The six-digit golden tables cannot see
// a change in the last bit; this test does.
#include "solver_fixture.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "solver_cases.h"

namespace vandrolik::test {
namespace {

TEST(SolverFixture, EveryCaseHasTheRecordedBits) {
    std::ifstream in(VANDROLIK_SOLVER_FIXTURE);
    ASSERT_TRUE(in) << "cannot read " << VANDROLIK_SOLVER_FIXTURE;
    const std::vector<RecordedCase> recorded = readCases(in);
    const std::vector<SolverCase> cases = solverCases();
    ASSERT_EQ(recorded.size(), cases.size()) << "the fixture does not hold the case set";

    int differing = 0;
    std::size_t elements = 0;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        ASSERT_EQ(cases[c].label, recorded[c].label) << "case " << c;
        const CallResult got = cases[c].call();
        const CallResult& expected = recorded[c].result;
        std::string difference;
        if (got.ierr != expected.ierr) {
            difference =
                "ierr " + std::to_string(got.ierr) + " instead of " + std::to_string(expected.ierr);
        } else if (got.arrays.size() != expected.arrays.size()) {
            difference = "other arrays recorded";
        } else {
            for (std::size_t a = 0; a < got.arrays.size() && difference.empty(); ++a) {
                elements += got.arrays[a].second.size();
                difference = got.arrays[a].first != expected.arrays[a].first
                                 ? "array " + got.arrays[a].first
                                 : firstDifference(got.arrays[a].first, got.arrays[a].second,
                                                   expected.arrays[a].second);
            }
        }
        if (!difference.empty()) ++differing;
        EXPECT_EQ(difference, "") << cases[c].label;
    }
    std::printf("%zu cases, %zu elements compared, %d differing\n", cases.size(), elements,
                differing);
}

// The fixture must not be vacuous: it holds every kind of call, failures
// (ierr = l after a 31st iteration) among them.
TEST(SolverFixture, CoversEveryRoutineAndFailure) {
    std::ifstream in(VANDROLIK_SOLVER_FIXTURE);
    ASSERT_TRUE(in);
    std::map<std::string, int> calls;
    int failures = 0;
    for (const RecordedCase& c : readCases(in)) {
        ++calls[c.label.substr(0, c.label.find(','))];
        if (c.result.ierr > 0 && c.result.ierr < 100) ++failures;
    }
    for (const char* routine : {"ch matz 0", "ch matz 1", "htridi", "tqlrat", "tql2 identity",
                                "tql2 random z", "htribk"}) {
        std::printf("%-14s %d cases\n", routine, calls[routine]);
        EXPECT_GT(calls[routine], 10) << routine;
    }
    std::printf("%d cases end in a failed iteration\n", failures);
    EXPECT_GT(failures, 5);
}

}  // namespace
}  // namespace vandrolik::test
