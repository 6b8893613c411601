// vandrolik-magnetism magnetization: M against B at each T.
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
    "usage: vandrolik-magnetism magnetization [-B LIST] [-T LIST] [--direction X,Y,Z] [OPTIONS]\n"
    "\n"
    "The thermal moment along the field in Bohr magnetons per pair, along x, y, z and over\n"
    "a powder, rows by T and then B: T,B,M_x,M_y,M_z,M (and M_dir with --direction).\n"
    "\n"
    "  -B LIST           fields in T, FIRST:LAST:STEP or V1,V2,... (default 0:7:0.1)\n"
    "  -T LIST           temperatures in K (default 2)\n"
    "  --direction X,Y,Z one more column, along that single-crystal direction\n";

}  // namespace

int runMagnetization(Arguments& arguments) {
    CommonOptions o;
    // 0:7:0.1 gives 71 fields, from 0 to exactly 7 T.
    std::vector<double> B = parseList("-B", "0:7:0.1");
    std::vector<double> T = {2.0};
    const std::optional<int> done =
        readArguments(arguments, o, usage, [&](std::string_view a, Arguments& args) {
            if (a == "-T") {
                T = parseTemperatures(a, args.value(a));
            } else if (a == "-B") {
                // Fields take parseList rather than parseTemperatures because zero and negative
                // fields are allowed.
                B = parseList(a, args.value(a));
            } else {
                return false;
            }
            return true;
        });
    if (done) return *done;
    // Each list is within maxListValues by itself, but the rows are their product: 10000 fields at
    // 1001 temperatures are already too many. The test comes before the curve is computed, and
    // with a 64-bit size_t the product of two such lists cannot overflow.
    if (B.size() * T.size() > maxListValues) throw UsageError("-B, -T: more than 10000000 rows");

    const std::vector<CurvePoint> M = magnetizationCurve(o.pairModel(), B, T, o.curve);
    // One flag picks both the header and the row form, so the two must change together to keep the
    // columns aligned.
    const bool chosen = o.curve.direction.has_value();
    CsvTable table(chosen ? "T,B,M_x,M_y,M_z,M,M_dir" : "T,B,M_x,M_y,M_z,M");
    for (std::size_t t = 0; t < T.size(); ++t) {
        for (std::size_t b = 0; b < B.size(); ++b) {
            // The points lie in blocks of B.size(), one block per temperature: with 71 fields, t =
            // 1 and b = 2 read M[73]. Swapping T and B in this index would pair moments with the
            // wrong conditions.
            const CurvePoint& m = M[t * B.size() + b];
            if (chosen) {
                table.row({T[t], B[b], m.x, m.y, m.z, m.powder, m.direction});
            } else {
                table.row({T[t], B[b], m.x, m.y, m.z, m.powder});
            }
        }
    }
    table.write(o.output);
    return 0;
}

}  // namespace vandrolik
