/*
 * Parses a list as parseList does and refuses it at the first value not above zero.
 */
#include "magnetism_tool/temperature_list.h"

#include <cstdio>
#include <string>

#include "magnetism_tool/number_list.h"
#include "magnetism_tool/usage_error.h"

namespace vandrolik {

std::vector<double> parseTemperatures(std::string_view option, std::string_view text) {
    std::vector<double> T = parseList(option, text);
    for (const double t : T) {
        if (!(t > 0.0)) {
            // Twelve digits with sign, point and exponent take under 32 characters.
            char value[32];
            std::snprintf(value, sizeof value, "%.12g", t);
            throw UsageError(std::string(option) + ": a temperature must lie above 0 K, not "
                             + value);
        }
    }
    return T;
}

}  // namespace vandrolik
