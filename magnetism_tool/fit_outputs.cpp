/*
 * Ends a fit: takes the output file names from the command line, has concludeFit work out the
 * outcome from the whole grid, and writes the results. takeFitOutput fills FitOutputs while the
 * options are read; concludeAndWrite later treats an empty name as a file not asked for. The files
 * go out through writeTextFile first, and the report goes to standard output last.
 */
#include "magnetism_tool/fit_outputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "magnetism/fit_outcome.h"
#include "magnetism/fit_report.h"
#include "magnetism/fit_tables.h"
#include "output/output_file.h"

namespace vandrolik {

namespace {

// Keep these lines in step with the options that takeFitOutput accepts.
constexpr std::string_view outputsHelp =
    "  --report FILE         the report (also on standard output)\n"
    "  --json FILE           the minima within Delta chi^2 as JSON\n"
    "  --map FILE            the chi^2 map: a row per grid point (CSV)\n"
    "  --curves FILE         the best minimum's curves beside the data (CSV)\n";

}  // namespace

int printFitHelp(std::string_view usage) {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    std::fwrite(outputsHelp.data(), 1, outputsHelp.size(), stdout);
    // The flush brings out a write error that buffering would otherwise hide, and turns it into
    // status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

bool takeFitOutput(std::string_view option, Arguments& arguments, FitOutputs& outputs) {
    std::string* file = option == "--report"   ? &outputs.report
                        : option == "--json"   ? &outputs.json
                        : option == "--map"    ? &outputs.map
                        : option == "--curves" ? &outputs.curves
                                               : nullptr;
    // Returning before arguments.value leaves the argument after the option unread, so the caller
    // can still handle the option itself.
    if (file == nullptr) return false;
    *file = std::string(arguments.value(option));
    return true;
}

// Through the output library: under a temporary name beside the file,
// renamed over it once whole (output/output_file.h).
void writeTextFile(const std::string& path, const std::string& text) {
    OutputFile out;
    std::error_code error = out.open(path);
    // Each step runs only if the earlier ones succeeded, so the message carries the first error
    // and a failed write is not committed.
    if (!error) error = out.write(text);
    if (!error) error = out.commit();
    if (error) throw std::runtime_error(path + ": cannot write: " + error.message());
}

// The suffix comes from the kind alone, so the names are distinct only while no two data sets
// share a kind.
std::string curvesFile(const std::string& name, const FitProblem& p, std::size_t k) {
    if (p.data.size() == 1) return name;
    const char* suffix = p.data[k].kind == DataKind::magnetization  ? "-magnetization"
                         : p.data[k].kind == DataKind::heatCapacity ? "-heat-capacity"
                                                                    : "-chiT";
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    // A dot starts an extension only inside the last path component and not as its first
    // character: out/fit.csv becomes out/fit-chiT.csv, while run.d/fit and out/.fit get the suffix
    // at the end.
    const bool extension =
        dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
    const std::size_t at = extension ? dot : name.size();
    std::string file = name.substr(0, at);
    file += suffix;
    file += name.substr(at);
    return file;
}

int concludeAndWrite(const FitProblem& problem, std::vector<GridValue> grid,
                     const FitOutputs& outputs, int threads) {
    const FitOutcome outcome = concludeFit(problem, std::move(grid), threads);
    const std::string report = fitReport(problem, outcome);
    if (!outputs.report.empty()) writeTextFile(outputs.report, report);
    if (!outputs.json.empty()) writeTextFile(outputs.json, fitJson(problem, outcome));
    if (!outputs.map.empty()) writeTextFile(outputs.map, fitMap(problem, outcome));
    if (!outputs.curves.empty() && !outcome.minima.empty())
        for (std::size_t k = 0; k < problem.data.size(); ++k)
            writeTextFile(curvesFile(outputs.curves, problem, k), fitCurves(problem, outcome, k));
    // This comes after the files, so a failure of standard output still leaves them in place.
    if (std::fwrite(report.data(), 1, report.size(), stdout) != report.size()
        || std::fflush(stdout) != 0)
        throw std::runtime_error(std::string("standard output: cannot write: ")
                                 + std::strerror(errno));
    return 0;
}

}  // namespace vandrolik
