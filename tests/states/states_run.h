// Runs the built vandrolik-states in a folder and reads the states table it
// writes.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace vandrolik::test {

struct StatesResult {
    int status = -1;
    std::string out;
    std::string err;
};

// vandrolik-states with the given arguments (words, no quoting), run in dir.
StatesResult runStates(const std::filesystem::path& dir, const std::vector<std::string>& args);

// One row of the states table; missing values are NaN.
struct StatesRow {
    long point;
    double D1;
    int level;
    double energy, relativeEnergy, M, M2, S2, S, P12, stateS, stateM, weight, track;
    std::array<double, 4> spinWeights;  // w_S0 .. w_S3
    double stateM1, stateM2, productWeight;
};

// The rows of a states table (its header line checked and dropped); empty
// lines are skipped.
std::vector<StatesRow> parseStates(const std::string& csv);

// The rows grouped by point: rows[p - 1][level - 1].
using Points = std::vector<std::vector<StatesRow>>;
Points byPoint(const std::vector<StatesRow>& rows);

class ScratchDirectory;

// The program's sweep of the answers in dir, then its states table, which
// must come without a word on standard error.
Points sweepStates(const ScratchDirectory& dir, const std::string& answers);

// Whether two tracks change their order of energy somewhere: a crossing.
bool tracksCross(const Points& points);

}  // namespace vandrolik::test
