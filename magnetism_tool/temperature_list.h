// The temperature list of a subcommand: a list (magnetism_tool/number_list.h)
// whose every value lies above 0 K.
#pragma once

#include <string_view>
#include <vector>

namespace vandrolik {

std::vector<double> parseTemperatures(std::string_view option, std::string_view text);

}  // namespace vandrolik
