#include "tables/format_exp_field.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "tables/six_significant_digits.h"

namespace vandrolik {

// The field is 0.d1..d6 x 10^e: the six digits of the exponent form
// d1.d2..d6e±xx of the magnitude at precision 5, rounded once from the exact
// binary value, with e one above that form's exponent.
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

    char digits[6] = {'0', '0', '0', '0', '0', '0'};
    int e = 0;
    if (magnitude != 0) {
        const SixDigits six = sixSignificantDigits(magnitude);
        std::uint32_t rest = six.digits;
        for (int i = 5; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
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
    std::memcpy(p, digits, 6);
    p += 6;
    const char sign = e < 0 ? '-' : '+';
    if (absE <= 99) {
        *p++ = 'E';
        *p++ = sign;
    } else {
        *p++ = sign;
        *p++ = static_cast<char>('0' + absE / 100);
    }
    *p++ = static_cast<char>('0' + absE / 10 % 10);
    *p++ = static_cast<char>('0' + absE % 10);
    return p;
}

}  // namespace vandrolik
