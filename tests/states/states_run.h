// Runs the built vandrolik-states in a folder and reads the states table it
// writes.
#pragma once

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
};

// The rows of a states table (its header line checked and dropped); empty
// lines are skipped.
std::vector<StatesRow> parseStates(const std::string& csv);

// The rows grouped by point: rows[p - 1][level - 1].
std::vector<std::vector<StatesRow>> byPoint(const std::vector<StatesRow>& rows);

}  // namespace vandrolik::test
