#include "magnetism_tool/subcommands.h"

namespace vandrolik {

std::span<const Subcommand> subcommands() {
    // One line per subcommand; a new one is a line here and a file of its own.
    static constexpr Subcommand table[] = {
        {"susceptibility", "chi along x, y, z and over a powder against T", runSusceptibility},
        {"magnetization", "M along x, y, z and over a powder against B at each T",
         runMagnetization},
        {"heat-capacity", "C/R against T, in zero field or over a powder in a field",
         runHeatCapacity},
        {"fit", "J, D, E/D and g from measured curves over a grid, every minimum", runFit},
        {"merge", "the parts of a fit's grid joined, refined and reported", runMerge},
        {"profile", "a fit's chi^2 map over two of its parameters", runProfile},
    };
    return table;
}

}  // namespace vandrolik
