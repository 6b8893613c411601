#include "magnetism_tool/subcommands.h"

#include <array>

namespace vandrolik {

std::span<const Subcommand> subcommands() {
    static constexpr std::array<Subcommand, 3> table = {{
        {"susceptibility", "chi along x, y, z and over a powder against T", runSusceptibility},
        {"magnetization", "M along x, y, z and over a powder against B at each T",
         runMagnetization},
        {"heat-capacity", "C/R against T, in zero field or over a powder in a field",
         runHeatCapacity},
    }};
    return table;
}

}  // namespace vandrolik
