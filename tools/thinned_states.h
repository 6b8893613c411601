// The thinned states table that vandrolik-states --columns --gap writes, read
// by the names of its header's columns: the rows of each track (or level)
// as one line, the lines apart by empty lines, and after a second empty line
// the rows point,D1,gap of the gap table.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vandrolik {

// The fields of a level row that the picture's frame and labels use; a
// missing value (nan in the table) is NaN, a missing column NaN throughout.
struct LevelRow {
    long point = 0;
    double D1 = 0;
    double energy = 0;
    double value = 0;                 // the energy drawn: absolute or relative to the ground
    double S = 0, M = 0, weight = 0;  // the nearest |S, M> and its weight
    double m1 = 0, m2 = 0, productWeight = 0;  // the nearest |m1, m2> and its weight
};

struct GapRow {
    long point = 0;
    double D1 = 0;
    double gap = 0;
};

struct ThinnedStates {
    // Column numbers from 1 by name, as gnuplot counts them.
    std::map<std::string, int> columns;
    std::vector<std::vector<LevelRow>> lines;
    std::vector<GapRow> gap;
};

class StatesTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads path; value names the column drawn (energy or relative_energy).
// Throws StatesTableError, naming the file and the line, for a table without
// the columns point, D1, energy and value, or with a row of another length.
ThinnedStates readThinnedStates(const std::string& path, const std::string& value);

}  // namespace vandrolik
