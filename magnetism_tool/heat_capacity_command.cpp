// vandrolik-magnetism heat-capacity: C/R against T.
#include <optional>
#include <string>
#include <vector>

#include "magnetism/magnetism_curves.h"
#include "magnetism_tool/csv_table.h"
#include "magnetism_tool/number_list.h"
#include "magnetism_tool/subcommands.h"
#include "magnetism_tool/temperature_list.h"
#include "magnetism_tool/usage_error.h"

namespace vandrolik {

namespace {

constexpr std::string_view usage =
    "usage: vandrolik-magnetism heat-capacity [-T LIST] [-B FIELD] [OPTIONS]\n"
    "\n"
    "The heat capacity of the pair's levels as C/R per pair, in zero field or averaged\n"
    "over a powder at the field B: T,C_R.\n"
    "\n"
    "  -T LIST           temperatures in K, FIRST:LAST:STEP or V1,V2,... (default 2:300:2)\n"
    "  -B FIELD          the field in T (default 0)\n";

}  // namespace

int runHeatCapacity(Arguments& arguments) {
    CommonOptions o;
    // The default goes through the same parser as typed text: 2:300:2 gives 150 temperatures, the
    // last exactly 300 K.
    std::vector<double> T = parseTemperatures("-T", "2:300:2");
    double B = 0.0;
    const std::optional<int> done =
        readArguments(arguments, o, usage, [&](std::string_view a, Arguments& args) {
            if (a == "-T") {
                T = parseTemperatures(a, args.value(a));
            } else if (a == "-B") {
                // Zero and negative fields pass; 0, also the default, is the zero-field case.
                B = parseNumber(a, args.value(a));
            } else {
                // Nothing has been consumed from args here, and readArguments turns the false into
                // a UsageError.
                return false;
            }
            return true;
        });
    // A value here means that help was asked for, so its status is returned before anything is
    // computed.
    if (done) return *done;
    // --direction is a shared option, so readArguments has already accepted it; it must be refused
    // here, as the table has no column for it.
    if (o.curve.direction) {
        throw UsageError("--direction: the heat capacity is a powder's (or zero field's) only");
    }

    const std::vector<double> C = heatCapacityCurve(o.pairModel(), B, T, o.curve);
    CsvTable table("T,C_R");
    // C is read by the index of T, one value per temperature.
    for (std::size_t t = 0; t < T.size(); ++t) table.row({T[t], C[t]});
    table.write(o.output);
    return 0;
}

}  // namespace vandrolik
