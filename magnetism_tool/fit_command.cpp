// vandrolik-magnetism fit: J, D, E/D and g from measured curves, by the chi^2
// of a whole grid and a refinement of its minima; or, with --part K/N, one
// slice of the grid into a part file for merge.
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "magnetism/fit_data.h"
#include "magnetism/fit_grid.h"
#include "magnetism/fit_part_file.h"
#include "magnetism_tool/fit_outputs.h"
#include "magnetism_tool/number_list.h"
#include "magnetism_tool/subcommands.h"
#include "magnetism_tool/usage_error.h"

namespace vandrolik {

namespace {

// The synopsis names the output options too, but their descriptions come from printFitHelp, which
// prints them right after this text; the last line must therefore end in a newline.
constexpr std::string_view usage =
    "usage: vandrolik-magnetism fit [--chiT FILE] [--magnetization FILE]\n"
    "         [--heat-capacity FILE] [-J LIST] [-D LIST] [--D2 LIST] [-r LIST] [--r2 LIST]\n"
    "         [-g LIST] [--fit-g] [--tip] [--impurity] [--lattice] [-B FIELD] [--delta X]\n"
    "         [--directions N] [--minima N] [-j N] [--report FILE] [--json FILE]\n"
    "         [--map FILE] [--curves FILE] [--part K/N -o PART]\n"
    "\n"
    "Fits the pair to measured curves: chi^2 over the grid of the listed parameters on\n"
    "the zero-field model, with g^2, TIP and impurity solved exactly at every point; then\n"
    "a local refinement from each grid minimum on the full model at the data's field.\n"
    "Reports every minimum within Delta chi^2 of the best.\n"
    "\n"
    "  --chiT FILE           CSV with T and chiT (cm^3 K mol^-1) or chi (cm^3 mol^-1)\n"
    "  --magnetization FILE  CSV with T, B and M (muB per pair)\n"
    "  --heat-capacity FILE  CSV with T and C_R; each may have a column sigma\n"
    "  -J, -D, --D2 LIST     cm^-1: one value (fixed) or FIRST:LAST:STEP or V1,V2,...\n"
    "  -r, --r2 LIST         E/D of ion 1 and 2 (searched alike)\n"
    "  -g LIST               g of both ions (defaults: J 0, D 0, D2 = D, r 0, r2 = r, g 2)\n"
    "  --fit-g               fit an isotropic g (linear in g^2 on the grid)\n"
    "  --tip, --impurity     TIP and a fraction of free spins 3/2 in chi\n"
    "  --lattice             beta T^3 in the heat capacity\n"
    "  -B FIELD              the field of the chi data in T (default 0.1)\n"
    "  --delta X             Delta chi^2 of the report (default: the 95 % level)\n"
    "  --directions N        at least N field directions for the powder (default 64)\n"
    "  --minima N            grid minima refined, the lowest (default 8)\n"
    "  -j N                  threads (default: the processor's cores)\n"
    "  --part K/N -o PART    only the K-th of N slices of the grid, into PART\n";

// The text of each grid axis, in the order of axisOptions in runFit: J, D, D2, r, r2, g. An empty
// entry means no default list: the axis stays without values unless its option is given, which
// stands for D2 = D and r2 = r in the usage text.
struct Lists {
    std::array<std::string, gridAxes> text{"0", "0", "", "0", "", "2"};
};

// hardware_concurrency may return 0 when the count is unknown, and the fit needs at least one
// thread.
int threadsOfThisProcessor() {
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

// Turns K/N into a 0-based slice index and the number of slices: 3/8 gives {2, 8}. Malformed and
// out-of-range text give the same message, with the whole argument in it.
std::pair<std::size_t, std::size_t> parsePart(std::string_view text) {
    const std::size_t slash = text.find('/');
    const std::string why = "--part: K/N with 1 <= K <= N: '" + std::string(text) + "'";
    if (slash == std::string_view::npos) throw UsageError(why);
    int k = 0, n = 0;
    try {
        // N is read first because it is the upper bound for K: 9/8 passes here and fails on the
        // next call.
        n = parseCount("--part", text.substr(slash + 1), 1, 1'000'000);
        k = parseCount("--part", text.substr(0, slash), 1, n);
    } catch (const UsageError&) {
        throw UsageError(why);
    }
    return {static_cast<std::size_t>(k - 1), static_cast<std::size_t>(n)};
}

}  // namespace

// Reads the options, checks them against each other, loads the data, then evaluates the grid and
// either writes one slice or concludes the fit. Faults in the options leave as UsageError for the
// caller; a DataError is printed here and returns 2.
int runFit(Arguments& arguments) {
    FitProblem problem;
    FitOutputs outputs;
    Lists lists;
    std::string files[3];  // chi, magnetization, heat capacity
    std::string partText, partFile;
    int threads = threadsOfThisProcessor();
    while (!arguments.done()) {
        const std::string_view a = arguments.next();
        if (a == "-h" || a == "--help") return printFitHelp(usage);
        static constexpr std::string_view axisOptions[gridAxes] = {"-J", "-D",   "--D2",
                                                                   "-r", "--r2", "-g"};
        // Flags and grid axes are tried first, and taken ends the pass for them; the second chain
        // sees only options that neither step recognised.
        bool taken = true;
        if (a == "--fit-g")
            problem.fitG = true;
        else if (a == "--tip")
            problem.tip = true;
        else if (a == "--impurity")
            problem.impurity = true;
        else if (a == "--lattice")
            problem.lattice = true;
        else
            taken = false;
        for (int k = 0; k < gridAxes && !taken; ++k)
            if (a == axisOptions[k]) {
                // A repeated option replaces both the text and the values, so the last one counts.
                lists.text[k] = std::string(arguments.value(a));
                problem.values[k] = parseList(a, lists.text[k]);
                taken = true;
            }
        if (taken) continue;
        if (a == "--chiT")
            files[0] = std::string(arguments.value(a));
        else if (a == "--magnetization")
            files[1] = std::string(arguments.value(a));
        else if (a == "--heat-capacity")
            files[2] = std::string(arguments.value(a));
        else if (a == "-B") {
            problem.field = parseNumber(a, arguments.value(a));
            if (problem.field < 0.0) throw UsageError("-B: the field must be >= 0 T");
        } else if (a == "--delta") {
            problem.delta = parseNumber(a, arguments.value(a));
            // The negated comparison refuses NaN as well as zero and negative values.
            if (!(problem.delta > 0.0)) throw UsageError("--delta: Delta chi^2 must be > 0");
        } else if (a == "--directions") {
            // At least N directions, as for the curves: the rule of order
            // ceil(sqrt(N)).
            const int N = parseCount(a, arguments.value(a), 1, 100000);
            // Finds the smallest order whose square reaches N: 64 gives 8, 65 gives 9.
            problem.powderNodes = 1;
            while (problem.powderNodes * problem.powderNodes < N) ++problem.powderNodes;
        } else if (a == "--minima")
            problem.minimaToRefine = parseCount(a, arguments.value(a), 1, 100000);
        else if (a == "-j")
            threads = parseCount(a, arguments.value(a), 1, 4096);
        else if (a == "--part")
            partText = std::string(arguments.value(a));
        else if (a == "-o")
            partFile = std::string(arguments.value(a));
        else if (!takeFitOutput(a, arguments, outputs))
            throw UsageError("unknown option " + std::string(a));
    }
    // Defaults go in after the loop, only for axes that no option has filled. D2 and r2 have empty
    // default text and so are left without values.
    for (int k = 0; k < gridAxes; ++k)
        if (!lists.text[k].empty() && problem.values[k].empty())
            problem.values[k] = parseList("default", lists.text[k]);
    // With --fit-g the grid solves for g^2 at every point, so a list of g would search a parameter
    // that is already fitted.
    if (problem.fitG && problem.values[axisG].size() > 1)
        throw UsageError("--fit-g: g is fitted, not searched: give -g one starting value");
    if (files[0].empty() && files[1].empty() && files[2].empty())
        throw UsageError("no data: give --chiT, --magnetization or --heat-capacity");
    if (partText.empty() != partFile.empty())
        throw UsageError("--part K/N and -o PART go together");
    // Slice 0 of 1 is the whole grid, so a run without --part takes the same path through
    // evaluateGrid.
    std::size_t part = 0, parts = 1;
    if (!partText.empty()) std::tie(part, parts) = parsePart(partText);

    try {
        // The order must match that of files. At most one data set of each kind results, and the
        // check for missing data above ensures at least one, which data.back() relies on.
        const DataKind kinds[3] = {DataKind::chiT, DataKind::magnetization, DataKind::heatCapacity};
        for (int k = 0; k < 3; ++k)
            if (!files[k].empty()) problem.data.push_back(readDataFile(files[k], kinds[k]));
        const std::size_t free = freeParameters(problem).size();
        // The fit needs more points than free parameters: with 4 free, 4 points are refused and 5
        // pass. The message names the last line of the last file read.
        if (problem.points() <= free) {
            const DataSet& last = problem.data.back();
            throw DataError(last.file + ":" + std::to_string(last.lastLine) + ": "
                            + std::to_string(problem.points())
                            + " points in all, not more than the " + std::to_string(free)
                            + " free parameters");
        }
    } catch (const DataError& e) {
        std::fprintf(stderr, "vandrolik-magnetism fit: %s\n", e.what());
        return 2;
    }
    // The fit runs from its settings as a part file holds them, so that the
    // whole fit and its parts joined by merge start from the same numbers.
    problem = problemFromText(problemText(problem));
    // Sized for the whole grid even when a single slice is evaluated; part and parts tell
    // evaluateGrid which slice to do.
    std::vector<GridValue> grid(problem.gridPoints());
    evaluateGrid(problem, part, parts, grid, threads);
    // A slice ends here, without refinement or report, and the files named in outputs are not
    // written: those steps need the whole grid.
    if (!partFile.empty()) {
        writeTextFile(partFile, partFileText(problem, part, parts, grid));
        return 0;
    }
    return concludeAndWrite(problem, std::move(grid), outputs, threads);
}

}  // namespace vandrolik
