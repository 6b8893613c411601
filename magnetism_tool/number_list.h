// The numbers and lists of numbers that the magnetism tool's options take.
//
//   NUMBER              decimal text as strtod reads it, wholly, and finite
//   FIRST:LAST:STEP     FIRST, FIRST + STEP, FIRST + 2 STEP, ... up to LAST,
//                       each value FIRST + k STEP (not a running sum); LAST
//                       is included when FIRST + k STEP reaches it within
//                       rounding (1e-9 of a step), so 0:0.3:0.1 gives four
//                       values, and the last is then LAST itself
//   V1,V2,...           the values as given, in that order
//
// Faults throw UsageError with a message that names the option: text that is
// not a number or not finite, an empty item, a STEP of 0 or one that leads
// away from LAST (an endless or empty list), more than maxListValues values.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vandrolik {

inline constexpr std::size_t maxListValues = 10'000'000;

// The number in text, for option (its name in messages).
double parseNumber(std::string_view option, std::string_view text);

// The values of a list in text.
std::vector<double> parseList(std::string_view option, std::string_view text);

// Values separated by commas: exactly count of them, or (when count is 0)
// any number of at least one.
std::vector<double> parseValues(std::string_view option, std::string_view text,
                                std::size_t count = 0);

}  // namespace vandrolik
