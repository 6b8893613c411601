#include "format_exp_field.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vandrolik {

// The field is 0.d1..d6 x 10^e.  The exponent form d1.d2..d6e±xx of the
// magnitude at precision 5 carries the same six digits rounded once, with
// the exponent one lower, so e = printed exponent + 1.  That conversion is
// exact (correctly rounded, like every decimal conversion of the platform)
// and needs neither the locale nor an allocation.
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
        // At most "d.ddddde-324": 12 characters.
        char text[16];
        const std::to_chars_result r =
            std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 5);
        digits[0] = text[0];
        std::memcpy(digits + 1, text + 2, 5);
        // text[7] is 'e', text[8] the sign, then two or three digits.
        int printed = 0;
        for (const char* p = text + 9; p != r.ptr; ++p) printed = printed * 10 + (*p - '0');
        e = (text[8] == '-' ? -printed : printed) + 1;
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
