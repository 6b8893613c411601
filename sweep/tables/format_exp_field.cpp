#include "tables/format_exp_field.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tables/six_significant_digits.h"

namespace vandrolik {

namespace {

// "00", "01", ..., "99": two decimal digits at a time.
constexpr auto digitPairs = [] {
    std::array<char, 200> pairs{};
    for (int k = 0; k < 100; ++k) {
        pairs[static_cast<std::size_t>(2 * k)] = static_cast<char>('0' + k / 10);
        pairs[static_cast<std::size_t>(2 * k + 1)] = static_cast<char>('0' + k % 10);
    }
    return pairs;
}();

inline char* putPair(char* p, std::uint32_t k) {
    std::memcpy(p, &digitPairs[2 * k], 2);
    return p + 2;
}

}  // namespace

// The field is 0.d1..d6 x 10^e: the six digits of the exponent form
// d1.d2..d6e±xx of the magnitude at precision 5, rounded once from the exact
// binary value, with e one above that form's exponent.  The digits go out
// two at a time.
char* formatExpField(double x, char* out) {
    if (std::isnan(x)) {
        std::memcpy(out, "         NaN", expFieldWidth);
        return out + expFieldWidth;
    }
    if (std::isinf(x)) {
        std::memcpy(out, x > 0 ? "   +Infinity" : "   -Infinity", expFieldWidth);
        return out + expFieldWidth;
    }

    // x < 0 is false for -0, which is written like 0.
    const bool negative = x < 0;
    const double magnitude = std::fabs(x);

    std::uint32_t digits = 0;
    int e = 0;
    if (magnitude != 0) {
        const SixDigits six = sixSignificantDigits(magnitude);
        digits = six.digits;
        e = six.exponent + 1;
    }

    const int absE = e < 0 ? -e : e;
    if (absE > 999) {  // beyond every double; kept for the width rule
        std::memset(out, '*', expFieldWidth);
        return out + expFieldWidth;
    }

    char* p = out;
    *p++ = negative ? '-' : '0';
    *p++ = '.';
    p = putPair(p, digits / 10000);
    p = putPair(p, digits / 100 % 100);
    p = putPair(p, digits % 100);
    const char sign = e < 0 ? '-' : '+';
    const auto exponent = static_cast<std::uint32_t>(absE);
    if (exponent <= 99) {
        *p++ = 'E';
        *p++ = sign;
    } else {
        *p++ = sign;
        *p++ = static_cast<char>('0' + exponent / 100);
    }
    return putPair(p, exponent % 100);
}

}  // namespace vandrolik
