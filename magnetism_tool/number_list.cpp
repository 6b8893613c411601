/*
 * Turns option text into finite doubles, singly, as a comma list or as an evenly stepped range.
 * Each number goes through parseNumber, so the lists inherit its strictness, and each fault leaves
 * through one helper that puts the option's name in front. A range is checked for direction and
 * size before its vector is allocated.
 */
#include "magnetism_tool/number_list.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "magnetism_tool/usage_error.h"

namespace vandrolik {

namespace {

[[noreturn]] void fault(std::string_view option, const std::string& why) {
    throw UsageError(std::string(option) + ": " + why);
}

// Empty items are kept, so "1,,2" gives three parts and parseNumber can refuse the middle one. The
// result has at least one part, and its views point into text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

double parseNumber(std::string_view option, std::string_view text) {
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    if (copy.empty()) fault(option, "an empty number");
    // strtod skips leading white space; a number here has none.
    if (std::isspace(static_cast<unsigned char>(copy[0])) != 0) {
        fault(option, "\"" + copy + "\" is not a number");
    }
    char* end = nullptr;
    const double x = std::strtod(copy.c_str(), &end);
    // Parsing must stop exactly at the end of the text, so "1.5K" is refused.
    if (end != copy.c_str() + copy.size()) fault(option, "\"" + copy + "\" is not a number");
    // Overflow gives an infinity (and ERANGE); an underflow's tiny value is
    // a number like any other.
    if (!std::isfinite(x)) fault(option, "\"" + copy + "\" is not a finite number");
    return x;
}

std::vector<double> parseValues(std::string_view option, std::string_view text, std::size_t count) {
    std::vector<double> values;
    for (const std::string_view part : split(text, ','))
        values.push_back(parseNumber(option, part));
    if (count != 0 && values.size() != count) {
        fault(option, "needs " + std::to_string(count) + " values separated by commas, not \""
                          + std::string(text) + "\"");
    }
    if (values.size() > maxListValues) fault(option, "more than 10000000 values");
    return values;
}

std::vector<double> parseList(std::string_view option, std::string_view text) {
    if (text.find(':') == std::string_view::npos) return parseValues(option, text);
    const std::vector<std::string_view> parts = split(text, ':');
    if (parts.size() != 3)
        fault(option, "a range is FIRST:LAST:STEP, not \"" + std::string(text) + "\"");
    const double first = parseNumber(option, parts[0]);
    const double last = parseNumber(option, parts[1]);
    const double step = parseNumber(option, parts[2]);
    // This comes before the test of STEP, so 5:5:0 is a valid list of one value.
    if (first == last) return {first};
    if (step == 0.0) fault(option, "a STEP of 0 never reaches LAST (an endless list)");
    // The quotient is positive when STEP points from FIRST to LAST, also downwards: 10:2:-2 gives
    // 4 steps and five values.
    const double steps = (last - first) / step;
    if (!(steps > 0.0)) fault(option, "the STEP leads away from LAST (an empty list)");
    // This also stops an infinite quotient, as when LAST - FIRST overflows, before the conversion
    // to an integer.
    if (!(steps < static_cast<double>(maxListValues))) fault(option, "more than 10000000 values");
    // The last k with FIRST + k STEP at or before LAST, within 1e-9 of a step.
    const auto count = static_cast<std::size_t>(std::floor(steps + 1e-9)) + 1;
    // For 0:0.3:0.1 the quotient falls just below 3; the tolerance lifts the floor to 3 and count
    // to 4.
    std::vector<double> values(count);
    for (std::size_t k = 0; k < count; ++k) values[k] = first + static_cast<double>(k) * step;
    // 3 * 0.1 comes out slightly above 0.3 and is replaced by LAST. In 0:1:0.3 the last value,
    // about 0.9, is a third of a step short and stays.
    if (std::abs(values.back() - last) <= 1e-9 * std::abs(step)) values.back() = last;
    return values;
}

}  // namespace vandrolik
