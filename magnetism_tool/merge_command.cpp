// vandrolik-magnetism merge: the parts of a fit's grid (fit --part K/N -o
// PART) joined, refined and reported as the whole fit would, byte for byte.
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "magnetism/fit_part_file.h"
#include "magnetism_tool/fit_outputs.h"
#include "magnetism_tool/subcommands.h"
#include "magnetism_tool/usage_error.h"

namespace vandrolik {

namespace {

constexpr std::string_view usage =
    "usage: vandrolik-magnetism merge [--report FILE] [--json FILE] [--map FILE]\n"
    "         [--curves FILE] [-j N] PART...\n"
    "\n"
    "Joins the parts that fit --part K/N -o PART wrote, every K of the same N once, and\n"
    "refines and reports as the whole fit would: the same report and map byte for byte.\n"
    "Refuses parts of different fits (their settings and data are inside each part).\n"
    "\n"
    "  -j N                  threads (default: the processor's cores)\n";

}  // namespace

int runMerge(Arguments& arguments) {
    FitOutputs outputs;
    // hardware_concurrency may return 0 when the number of cores is unknown; the maximum keeps at
    // least one thread.
    int threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    std::vector<std::string> files;
    while (!arguments.done()) {
        const std::string_view a = arguments.next();
        if (a == "-h" || a == "--help") return printFitHelp(usage);
        // An argument without a leading dash is a part file, and options may stand before, between
        // or after the files.
        if (a.empty() || a[0] != '-')
            files.emplace_back(a);
        else if (a == "-j")
            threads = parseCount(a, arguments.value(a), 1, 4096);
        else if (!takeFitOutput(a, arguments, outputs))
            throw UsageError("unknown option " + std::string(a));
    }
    if (files.empty()) throw UsageError("no part files");
    // Declared outside the try block so that it outlives it, while the parts that were read are
    // released before the refinement starts.
    std::pair<FitProblem, std::vector<GridValue>> joined;
    try {
        std::vector<PartFile> parts;
        parts.reserve(files.size());
        for (const std::string& f : files) parts.push_back(readPartFile(f));
        joined = joinParts(parts);
    } catch (const PartError& e) {
        // A PartError, from reading or from joining, ends the command with status 2 before any
        // output is written; other exceptions pass through to the caller.
        std::fprintf(stderr, "vandrolik-magnetism merge: %s\n", e.what());
        return 2;
    }
    // The grid values are moved, not copied, since nothing here reads them afterwards. The exit
    // status is whatever concludeAndWrite returns.
    return concludeAndWrite(joined.first, std::move(joined.second), outputs, threads);
}

}  // namespace vandrolik
