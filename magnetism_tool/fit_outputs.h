// What fit and merge write once the grid is whole: the refinement's report
// on standard output, and the files asked for (--report, --json, --map,
// --curves), each through a temporary name beside it and renamed.
#pragma once

#include <string>
#include <vector>

#include "magnetism/fit_problem.h"
#include "magnetism/fit_zero_field_model.h"
#include "magnetism_tool/tool_options.h"

namespace vandrolik {

struct FitOutputs {
    std::string report, json, map, curves;
};

// Takes option and its value from arguments when it names one of the files
// above; false when it does not.
bool takeFitOutput(std::string_view option, Arguments& arguments, FitOutputs& outputs);

// Prints usage and the lines for the options above on standard output; the
// exit status.
int printFitHelp(std::string_view usage);

// Refines, reports and writes; the exit status.  std::runtime_error naming
// the file when one cannot be written.
int concludeAndWrite(const FitProblem& problem, std::vector<GridValue> grid,
                     const FitOutputs& outputs, int threads);

// The curves' file of data set k: the name itself for a fit of one data
// set; with several, -chiT, -magnetization or -heat-capacity before the
// name's extension.
std::string curvesFile(const std::string& name, const FitProblem& problem, std::size_t k);

// Writes text to path through a temporary file beside it, renamed to path
// when whole; std::runtime_error naming path and the fault otherwise (and no
// file left behind).
void writeTextFile(const std::string& path, const std::string& text);

}  // namespace vandrolik
