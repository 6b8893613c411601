// The parts of a fit's grid computed apart (on other cores or machines) and
// joined again.
//
// A part file holds everything its fit needs: the settings and the data
// (the problem's text below), the fit's digest (FNV-1a, 64 bits, of that
// text), which part of how many it is, and the grid values of its points,
// numbers in hexadecimal floating point so that they come back bit for bit:
//
//   vandrolik-magnetism fit part 1
//   fit DIGEST
//   part K N                        (1 <= K <= N)
//   problem BYTES                   then the problem's text, BYTES bytes
//   points COUNT                    then COUNT lines: INDEX CHI2 G TIP IMPURITY LATTICE
//   end
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "magnetism/fit_problem.h"
#include "magnetism/fit_zero_field_model.h"

namespace vandrolik {

// The problem as text, every number exact; problemFromText(problemText(p))
// gives p back, bit for bit.
std::string problemText(const FitProblem& problem);
FitProblem problemFromText(const std::string& text);

std::uint64_t fitDigest(const std::string& problemText);

// A fault in a part file or in a set of parts: one line naming the file.
class PartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file of part `part` (0-based) of `parts`: the grid values of its
// points from grid (the whole grid's size, the other points unread).
std::string partFileText(const FitProblem& problem, std::size_t part, std::size_t parts,
                         std::span<const GridValue> grid);

struct PartFile {
    std::string file;
    std::string problem;  // its text
    std::uint64_t digest = 0;
    std::size_t part = 0;  // 0-based
    std::size_t parts = 0;
    std::vector<std::pair<std::size_t, GridValue>> points;
};

PartFile readPartFile(const std::string& file);

// The problem and the whole grid from parts 1 .. N of one fit, each once.
// Throws PartError for parts of different fits, a part missing or given
// twice, or points that are not the part's.
std::pair<FitProblem, std::vector<GridValue>> joinParts(const std::vector<PartFile>& parts);

}  // namespace vandrolik
