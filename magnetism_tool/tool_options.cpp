/*
 * Walks a subcommand's arguments and fills the settings shared by the curves. readArguments takes
 * one argument at a time and offers it first to takeCommonOption, then to the subcommand's own
 * handler; whichever accepts it also pulls its value from the same Arguments cursor. Settings that
 * depend on one another are resolved after the walk, in pairModel, so options may come in any
 * order.
 */
#include "magnetism_tool/tool_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "magnetism_tool/number_list.h"
#include "magnetism_tool/usage_error.h"

namespace vandrolik {

const std::string_view commonOptionsHelp =
    "  -J J              exchange in cm-1, the term -2J S1.S2 (default 0)\n"
    "  -D D1             axial zero-field splitting of ion 1, cm-1 (default 0)\n"
    "  --D2 D2           of ion 2 (default D1)\n"
    "  -r R1[,R2]        E1/D1 and E2/D2; one value for both (default 0)\n"
    "  -g G|GX,GY,GZ     g-values of both ions (default 2.0)\n"
    "  --directions N    at least N field directions for the powder (default 64)\n"
    "  -j N              threads (default: every core); the output does not depend on it\n"
    "  -o FILE           write the table to FILE (through a temporary name)\n"
    "  -h, --help        print this help and exit\n";

// The next argument is taken whatever it looks like, so a negative number works: in "-J -5" the
// value is -5.
std::string_view Arguments::value(std::string_view option) {
    if (done()) throw UsageError(std::string(option) + ": needs a value");
    return next();
}

// A count of 0 means that the number of cores is unknown; one thread is used then.
CommonOptions::CommonOptions() {
    const unsigned cores = std::thread::hardware_concurrency();
    curve.threads = cores == 0 ? 1 : static_cast<int>(cores);
}

// D2 is resolved on a copy once all options are known: "-D 5" gives both ions 5, while "--D2 0 -D
// 5" keeps 0 for ion 2. This is why D2 is an optional and not a number with a default.
PairModel CommonOptions::pairModel() const {
    PairModel m = model;
    m.D2 = D2 ? *D2 : m.D1;
    return m;
}

std::optional<int> readArguments(
    Arguments& arguments, CommonOptions& options, std::string_view usage,
    const std::function<bool(std::string_view option, Arguments& arguments)>& own) {
    while (!arguments.done()) {
        const std::string_view a = arguments.next();
        if (a == "-h" || a == "--help") {
            std::fwrite(usage.data(), 1, usage.size(), stdout);
            std::fwrite(commonOptionsHelp.data(), 1, commonOptionsHelp.size(), stdout);
            // The flush brings out a failed write to standard output, which then gives status 1.
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        // Shared options are tried first, so a subcommand cannot give one of their names another
        // meaning.
        if (!takeCommonOption(a, arguments, options) && !own(a, arguments)) {
            throw UsageError("unknown option " + std::string(a));
        }
    }
    return std::nullopt;
}

// from_chars takes no leading space or plus sign and reports overflow as an error. Since it must
// also end at the end of the text, "4x" and "4.0" are refused.
int parseCount(std::string_view option, std::string_view text, int low, int high) {
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || n < low
        || n > high) {
        throw UsageError(std::string(option) + ": needs a whole number from " + std::to_string(low)
                         + " to " + std::to_string(high) + ", not \"" + std::string(text) + "\"");
    }
    return n;
}

bool takeCommonOption(std::string_view option, Arguments& arguments, CommonOptions& options) {
    PairModel& m = options.model;
    if (option == "-J") {
        m.J = parseNumber(option, arguments.value(option));
    } else if (option == "-D") {
        m.D1 = parseNumber(option, arguments.value(option));
    } else if (option == "--D2") {
        options.D2 = parseNumber(option, arguments.value(option));
    } else if (option == "-r") {
        const std::string_view text = arguments.value(option);
        const std::vector<double> r = parseValues(option, text);
        if (r.size() > 2)
            throw UsageError("-r: takes E1/D1 or E1/D1,E2/D2, not \"" + std::string(text) + "\"");
        m.r1 = r[0];
        // parseValues returns at least one value, so with a single one r.back() is r[0] and both
        // ions share it.
        m.r2 = r.back();
    } else if (option == "-g") {
        const std::string_view text = arguments.value(option);
        const std::vector<double> g = parseValues(option, text);
        if (g.size() != 1 && g.size() != 3) {
            throw UsageError("-g: takes G or GX,GY,GZ, not \"" + std::string(text) + "\"");
        }
        for (const double x : g) {
            if (!(x > 0.0))
                throw UsageError("-g: a g-value must be positive, not \"" + std::string(text)
                                 + "\"");
        }
        m.g = g.size() == 1 ? Vector3{g[0], g[0], g[0]} : Vector3{g[0], g[1], g[2]};
    } else if (option == "--direction") {
        const std::string_view text = arguments.value(option);
        const std::vector<double> v = parseValues(option, text, 3);
        // The squares must stay in range too: components near 1e200 overflow to an infinity and
        // ones near 1e-200 vanish to 0, and both are refused. A direction 3,0,4 has length 5 and
        // is stored as 0.6,0,0.8.
        const double length = std::sqrt((v[0] * v[0] + v[1] * v[1]) + v[2] * v[2]);
        if (!(length > 0.0) || !std::isfinite(length)) {
            throw UsageError("--direction: needs a vector of non-zero finite length, not \""
                             + std::string(text) + "\"");
        }
        options.curve.direction = Vector3{v[0] / length, v[1] / length, v[2] / length};
    } else if (option == "--directions") {
        const int N = parseCount(option, arguments.value(option), 1, 100000);
        // Finds the least n with n * n >= N: 64 gives 8, and 65 gives 9, thus 81 directions. With
        // N at most 100000, n ends at 317 or below and the product fits an int.
        int n = 1;
        while (n * n < N) ++n;
        options.curve.powderNodes = n;
    } else if (option == "-j") {
        options.curve.threads = parseCount(option, arguments.value(option), 1, 4096);
    } else if (option == "-o") {
        const std::string_view file = arguments.value(option);
        // An empty output means standard output, so an empty name must not get through as a file.
        if (file.empty()) throw UsageError("-o: needs a file name");
        options.output = std::string(file);
    } else {
        // No value has been consumed at this point, so the subcommand's handler can still read it.
        return false;
    }
    return true;
}

}  // namespace vandrolik
