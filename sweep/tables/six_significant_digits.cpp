#include "tables/six_significant_digits.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vandrolik {

namespace {

constexpr int tableReach = 300;

// 10^k rounded to the nearest double, for |k| <= 300, read once from their
// decimal form so that each entry is correctly rounded.
const std::array<double, 2 * tableReach + 1>& powersOfTen() {
    static const auto table = [] {
        std::array<double, 2 * tableReach + 1> powers{};
        for (int k = -tableReach; k <= tableReach; ++k) {
            const std::string text = "1e" + std::to_string(k);
            powers[static_cast<std::size_t>(k + tableReach)] = std::strtod(text.c_str(), nullptr);
        }
        return powers;
    }();
    return table;
}

// The exact conversion, for what the quick one cannot decide.
SixDigits exactDigits(double magnitude) {
    char text[16];  // at most "d.ddddde-324"
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 5);
    std::uint32_t digits = static_cast<std::uint32_t>(text[0] - '0');
    for (int i = 2; i <= 6; ++i) digits = digits * 10 + static_cast<std::uint32_t>(text[i] - '0');
    int printed = 0;
    for (const char* p = text + 9; p != r.ptr; ++p) printed = printed * 10 + (*p - '0');
    return {digits, text[8] == '-' ? -printed : printed};
}

}  // namespace

// The quick way: scale the magnitude into [1e5, 1e6) with one product and
// round to an integer.  The power of ten and the product are each rounded
// once, so the scaled value is within 3e-16 of its exact value relative, that
// is within 3e-10 absolute below 1e6.  Rounding to the nearest integer then
// gives the exact conversion's digits unless the scaled value lies within that
// distance of a half-integer, where the exact value could lie on the other
// side; such values, and magnitudes outside the table, take the exact
// conversion instead.  A value that rounds up to 1000000 carries into the
// next power, as in the exact conversion (9.999996 -> 1.00000e+01); one
// whose scaled value comes out just above 1e6 instead carries the same way.
SixDigits sixSignificantDigits(double magnitude) {
    // magnitude lies in [2^b, 2^(b+1)), b the unbiased binary exponent of a
    // normal double, so its decimal exponent is floor(b*log10(2)) or one
    // more.  (b*78913) >> 18 is floor(b*log10(2)) for every exponent of a
    // normal double (checked for |b| <= 1100; the shift of a negative
    // number rounds down).
    const int b = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7ff) - 1023;
    int exponent = (b * 78913) >> 18;
    if (exponent < -tableReach + 6 || exponent > tableReach - 6) return exactDigits(magnitude);
    const auto& powers = powersOfTen();
    double scaled = magnitude * powers[static_cast<std::size_t>(5 - exponent + tableReach)];
    if (scaled >= 1e6) {  // the decade one too low
        ++exponent;
        scaled = magnitude * powers[static_cast<std::size_t>(5 - exponent + tableReach)];
    }
    // scaled < 1e6 here (or just at it), so the integer part fits.
    const double fraction = scaled - static_cast<double>(static_cast<std::uint32_t>(scaled));
    if (std::fabs(fraction - 0.5) < 1e-9 || scaled < 99999.5) return exactDigits(magnitude);
    const auto digits = static_cast<std::uint32_t>(scaled + 0.5);
    if (digits == 1000000) return {100000, exponent + 1};
    return {digits, exponent};
}

}  // namespace vandrolik
