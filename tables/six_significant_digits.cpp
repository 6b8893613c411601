/*
 * Builds the table of powers that the quick conversion scales with, and does the exact conversion
 * by printing with to_chars and reading the digits back.
 */
#include "tables/six_significant_digits.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace vandrolik {

// Each from its decimal form, so that each entry is correctly rounded.
PowersOfTen readPowersOfTen() {
    PowersOfTen powers{};
    for (std::size_t i = 0; i < powers.size(); ++i) {
        // Index 0 holds 1e-300, index 300 holds 1 and index 600 holds 1e300.
        const int k = static_cast<int>(i) - powersOfTenReach;
        const std::string text = "1e" + std::to_string(k);
        powers[i] = std::strtod(text.c_str(), nullptr);
    }
    return powers;
}

SixDigits exactSixDigits(double magnitude) {
    std::array<char, 16> text{};  // at most "d.ddddde-324"
    const std::to_chars_result r = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                                 std::chars_format::scientific, 5);
    // 1234.5 prints as "1.23450e+03": digits becomes 123450, the sign is at index 8, and the
    // exponent's digits run from index 9 to r.ptr.
    auto digits = static_cast<std::uint32_t>(text[0] - '0');
    for (std::size_t i = 2; i <= 6; ++i)
        digits = digits * 10 + static_cast<std::uint32_t>(text[i] - '0');
    int printed = 0;
    for (const char* p = text.data() + 9; p != r.ptr; ++p) printed = printed * 10 + (*p - '0');
    return {digits, text[8] == '-' ? -printed : printed};
}

}  // namespace vandrolik
