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
    };
    return table;
}

}  // namespace vandrolik
