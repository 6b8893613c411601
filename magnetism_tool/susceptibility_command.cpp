// vandrolik-magnetism susceptibility: chi against T.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "magnetism/magnetism_constants.h"
#include "magnetism/magnetism_curves.h"
#include "magnetism_tool/csv_table.h"
#include "magnetism_tool/number_list.h"
#include "magnetism_tool/subcommands.h"
#include "magnetism_tool/temperature_list.h"
#include "magnetism_tool/usage_error.h"

namespace vandrolik {

namespace {

constexpr std::string_view usage =
    "usage: vandrolik-magnetism susceptibility [-T LIST] [-B FIELD | --zero-field] [--si]\n"
    "                                          [--direction X,Y,Z] [OPTIONS]\n"
    "\n"
    "chi = M/B of the pair at the field B, along x, y, z and over a powder, per mole of\n"
    "pairs: T,chi_x,chi_y,chi_z,chi,chiT,mu_eff (and chi_dir with --direction).\n"
    "\n"
    "  -T LIST           temperatures in K, FIRST:LAST:STEP or V1,V2,... (default 2:300:2)\n"
    "  -B FIELD          the measuring field in T, not 0 (default 0.1)\n"
    "  --zero-field      the limit B -> 0 (linear response) instead\n"
    "  --si              chi in m3/mol and chiT in m3 K/mol (default cm3/mol, CGS-emu)\n"
    "  --direction X,Y,Z one more column, along that single-crystal direction\n";

}  // namespace

int runSusceptibility(Arguments& arguments) {
    CommonOptions o;
    std::vector<double> T = parseTemperatures("-T", "2:300:2");
    double B = 0.1;
    // Kept apart from B because the value cannot tell a typed -B 0.1 from the default.
    bool fieldGiven = false;
    bool zeroField = false;
    bool si = false;
    const std::optional<int> done =
        readArguments(arguments, o, usage, [&](std::string_view a, Arguments& args) {
            if (a == "-T") {
                T = parseTemperatures(a, args.value(a));
            } else if (a == "-B") {
                B = parseNumber(a, args.value(a));
                fieldGiven = true;
            } else if (a == "--zero-field") {
                zeroField = true;
            } else if (a == "--si") {
                si = true;
            } else {
                return false;
            }
            return true;
        });
    if (done) return *done;
    // The checks wait until all arguments are read, so the order of -B and --zero-field makes no
    // difference.
    if (zeroField && fieldGiven) throw UsageError("-B: goes without --zero-field");
    // A negative field passes; only 0, where M/B is undefined, is refused.
    if (!zeroField && B == 0.0) {
        throw UsageError("-B: chi = M/B needs a field other than 0; --zero-field gives the limit");
    }

    // Here 0.0 asks for the linear-response limit. A typed field of 0 was refused above, so this
    // value has no second meaning.
    const std::vector<CurvePoint> chi =
        susceptibilityCurve(o.pairModel(), zeroField ? 0.0 : B, T, o.curve);
    const bool chosen = o.curve.direction.has_value();
    CsvTable table(chosen ? "T,chi_x,chi_y,chi_z,chi,chiT,mu_eff,chi_dir"
                          : "T,chi_x,chi_y,chi_z,chi,chiT,mu_eff");
    // The curve is in cm3/mol, and the conversion to SI is applied only as values are put in the
    // table.
    const double unit = si ? siPerEmuSusceptibility : 1.0;
    for (std::size_t t = 0; t < T.size(); ++t) {
        const CurvePoint& c = chi[t];
        // chiT comes from the powder average, not from an axis or the chosen direction: a powder
        // chi of 0.01 cm3/mol at 300 K gives 3 cm3 K/mol.
        const double chiT = c.powder * T[t];
        // The moment is taken from chiT before the unit factor, so mu_eff is the same with and
        // without --si. Using the converted chiT here would scale it by the square root of the
        // factor.
        const double muEff = std::sqrt(effectiveMomentSquareFactor * chiT);
        // The direction's chi is appended last and takes the same unit factor as the other
        // susceptibilities. Both row forms must keep the column order of their header above.
        if (chosen) {
            table.row({T[t], c.x * unit, c.y * unit, c.z * unit, c.powder * unit, chiT * unit,
                       muEff, c.direction * unit});
        } else {
            table.row(
                {T[t], c.x * unit, c.y * unit, c.z * unit, c.powder * unit, chiT * unit, muEff});
        }
    }
    table.write(o.output);
    return 0;
}

}  // namespace vandrolik
