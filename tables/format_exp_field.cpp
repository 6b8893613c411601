#include "tables/format_exp_field.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tables/six_significant_digits.h"

namespace vandrolik {

namespace {

constexpr std::size_t slot = 4;  // bytes per entry of the tables below

// "000", "001", ..., "999", one in every four bytes: three digits at a time.
constexpr auto digitTriples = [] {
    std::array<char, 1000 * slot> triples{};
    for (std::size_t k = 0; k < 1000; ++k) {
        triples[slot * k] = static_cast<char>('0' + k / 100);
        triples[(slot * k) + 1] = static_cast<char>('0' + k / 10 % 10);
        triples[(slot * k) + 2] = static_cast<char>('0' + k % 10);
    }
    return triples;
}();

// The four characters of the exponent part of the field for e = -999..999:
// "E", the sign and two digits up to |e| = 99, the sign and three digits
// beyond.
constexpr int exponentReach = 999;
constexpr auto exponentParts = [] {
    std::array<char, ((2 * exponentReach) + 1) * slot> parts{};
    for (int e = -exponentReach; e <= exponentReach; ++e) {
        const int absE = e < 0 ? -e : e;
        const char sign = e < 0 ? '-' : '+';
        char* p = &parts[static_cast<std::size_t>(e + exponentReach) * slot];
        if (absE <= 99) {
            *p++ = 'E';
            *p++ = sign;
        } else {
            *p++ = sign;
            *p++ = static_cast<char>('0' + absE / 100);
        }
        *p++ = static_cast<char>('0' + absE / 10 % 10);
        *p = static_cast<char>('0' + absE % 10);
    }
    return parts;
}();

// The field of 0.d1..d6 x 10^e, |e| <= 999.  Each group of characters goes
// out as one four-byte store; the spare fourth byte of a digit triple lands
// where the next group then goes, so nothing past out + 12 is touched.
inline void putField(bool negative, std::uint32_t digits, int e, char* out) {
    out[0] = negative ? '-' : '0';
    out[1] = '.';
    std::memcpy(out + 2, &digitTriples[slot * (digits / 1000)], slot);
    std::memcpy(out + 5, &digitTriples[slot * (digits % 1000)], slot);
    std::memcpy(out + 8, &exponentParts[static_cast<std::size_t>(e + exponentReach) * slot], slot);
}

// Zero (either sign), and every value whose six digits the quick scaling
// decides.  Returns false, having written nothing, for the rest.
inline bool quickField(double x, const PowersOfTen& powers, char* out) {
    if (x == 0) {
        std::memcpy(out, "0.000000E+00", expFieldWidth);
        return true;
    }
    SixDigits six{};
    if (!quickSixDigits(std::fabs(x), powers, six)) return false;
    // The field's exponent is one above that of the leading digit.
    putField(x < 0, six.digits, six.exponent + 1, out);
    return true;
}

// NaN, the infinities, and the finite values that take the exact conversion:
// subnormals, magnitudes beyond the table of powers, and values whose scaled
// form lies too near a half-unit of the sixth digit.
[[gnu::noinline]] void exactField(double x, char* out) {
    if (std::isnan(x)) {
        std::memcpy(out, "         NaN", expFieldWidth);
        return;
    }
    if (std::isinf(x)) {
        std::memcpy(out, x > 0 ? "   +Infinity" : "   -Infinity", expFieldWidth);
        return;
    }
    if (x == 0) {  // -0 as 0
        std::memcpy(out, "0.000000E+00", expFieldWidth);
        return;
    }
    const SixDigits six = exactSixDigits(std::fabs(x));
    const int e = six.exponent + 1;
    if (e < -exponentReach || e > exponentReach) {  // beyond every double; kept for the width rule
        std::memset(out, '*', expFieldWidth);
        return;
    }
    putField(x < 0, six.digits, e, out);
}

}  // namespace

char* formatExpField(double x, char* out) {
    if (!quickField(x, powersOfTen(), out)) exactField(x, out);
    return out + expFieldWidth;
}

void formatExpFields(const double* values, std::size_t valueStride, std::size_t count, char* out,
                     std::size_t stride) {
    const PowersOfTen& powers = powersOfTen();
    for (std::size_t i = 0; i < count; ++i) {
        const double x = values[i * valueStride];
        char* field = out + (i * stride);
        if (!quickField(x, powers, field)) exactField(x, field);
    }
}

}  // namespace vandrolik
