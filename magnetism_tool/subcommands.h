// The subcommands of vandrolik-magnetism, each in a file of its own: the
// table below names them, and the tool's front end dispatches on it.  A
// subcommand reads its arguments (after its name), writes its output and
// returns the exit status; UsageError for a fault of the arguments (status
// 2), any other exception for a failure (status 1).
#pragma once

#include <span>
#include <string_view>

#include "magnetism_tool/tool_options.h"

namespace vandrolik {

struct Subcommand {
    std::string_view name;
    std::string_view summary;  // one line for the tool's help
    int (*run)(Arguments& arguments);
};

// Every subcommand, in the order of the tool's help.
std::span<const Subcommand> subcommands();

int runSusceptibility(Arguments& arguments);
int runMagnetization(Arguments& arguments);
int runHeatCapacity(Arguments& arguments);
int runFit(Arguments& arguments);
int runMerge(Arguments& arguments);
int runProfile(Arguments& arguments);

}  // namespace vandrolik
