#include "states/exp_field_value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace vandrolik {

namespace {

// 10^0 .. 10^22, every one exact in a double: a six-digit integer times or
// divided by one of them is the correctly rounded value of the field.
constexpr int exactPowerReach = 22;
constexpr auto exactPowers = [] {
    std::array<double, exactPowerReach + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= exactPowerReach; ++i) p[i] = p[i - 1] * 10;
    return p;
}();

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline int digitOf(char c) { return c - '0'; }

// digits x 10^power, correctly rounded.  Beyond the exact powers the decimal
// text goes through an exact conversion.
inline double scaledValue(std::int32_t digits, int power) {
    if (power >= 0 && power <= exactPowerReach) return digits * exactPowers[power];
    if (power < 0 && -power <= exactPowerReach) return digits / exactPowers[-power];
    // The text "dddddde-ppp" through the exact conversion of the standard
    // library; where that reports a range error (a subnormal or no double at
    // all), through the C library's, which gives the subnormal, 0 or
    // infinity.  The text has no decimal point, so no locale matters.
    std::array<char, 24> text{};
    char* end = text.data();
    for (std::int32_t d = 100000; d > 0; d /= 10)
        *end++ = static_cast<char>('0' + (digits / d % 10));
    *end++ = 'e';
    *end++ = power < 0 ? '-' : '+';
    // Up to four digits: a field of exponent -999 scales its digits by
    // 10^-1005.
    end = std::to_chars(end, text.data() + text.size(), power < 0 ? -power : power).ptr;
    double value = 0;
    if (std::from_chars(text.data(), end, value).ec != std::errc{}) {
        value = std::strtod(text.data(), nullptr);
    }
    return value;
}

// The components the solver leaves at rounding level (1e-17 .. 1e-21),
// digits x 10^power for power -23 .. -27: one division in the wide format,
// whose 64-bit significand holds 10^27 exactly, rounded to a double.  The
// second rounding can be one unit in the last place off the nearest double
// to the field, for a component that weighs 1e-34 in any sum of squares.
constexpr int wideReach = 27;
constexpr auto widePowers = [] {
    std::array<long double, wideReach + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= wideReach; ++i) p[i] = p[i - 1] * 10;
    return p;
}();
static_assert(std::numeric_limits<long double>::digits >= 64, "10^27 must be exact");

inline double tinyValue(std::int32_t digits, int power) {
    return static_cast<double>(static_cast<long double>(digits) / widePowers[-power]);
}

// Half a unit of the last digit, 0.5 x 10^(e - 6), of the fields with a
// two-digit exponent e = -99 .. 99, at index e + 99.
constexpr int twoDigitReach = 99;
const auto halfUnits = [] {
    std::array<double, (2 * twoDigitReach) + 1> h{};
    for (int e = -twoDigitReach; e <= twoDigitReach; ++e) {
        const int at = e + twoDigitReach;
        h[static_cast<std::size_t>(at)] = 0.5 * std::pow(10.0, e - 6);
    }
    return h;
}();

// Digits and exponent of a finite field; false when the text is not one.
inline bool readFinite(const char* t, ExpField& field) {
    if ((t[0] != '0' && t[0] != '-') || t[1] != '.') return false;
    std::int32_t digits = 0;
    for (int i = 2; i < 8; ++i) {
        if (!isDigit(t[i])) return false;
        digits = (digits * 10) + digitOf(t[i]);
    }
    int exponent = 0;
    char sign = 0;
    if (t[8] == 'E') {
        sign = t[9];
        if (!isDigit(t[10]) || !isDigit(t[11])) return false;
        exponent = (10 * digitOf(t[10])) + digitOf(t[11]);
    } else {
        sign = t[8];
        if (!isDigit(t[9]) || !isDigit(t[10]) || !isDigit(t[11])) return false;
        exponent = (100 * digitOf(t[9])) + (10 * digitOf(t[10])) + digitOf(t[11]);
    }
    if (sign != '+' && sign != '-') return false;
    field.kind = ExpField::Kind::finite;
    field.negative = t[0] == '-';
    field.digits = digits;
    field.exponent = sign == '-' ? -exponent : exponent;
    const double magnitude = scaledValue(digits, field.exponent - 6);
    field.value = field.negative ? -magnitude : magnitude;
    return true;
}

// The digits of the largest exponent magnitude written, 1000.
constexpr int maxExponentDigits = 4;

// The characters of a word, without a terminator.
char* putText(char* out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

}  // namespace

bool readExpField(const char* text, ExpField& field) {
    if (readFinite(text, field)) return true;
    field.negative = false;
    field.digits = 0;
    field.exponent = 0;
    if (std::memcmp(text, "         NaN", expFieldWidth) == 0) {
        field.kind = ExpField::Kind::nan;
        field.value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (std::memcmp(text, "   +Infinity", expFieldWidth) == 0) {
        field.kind = ExpField::Kind::plusInfinity;
        field.value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (std::memcmp(text, "   -Infinity", expFieldWidth) == 0) {
        field.kind = ExpField::Kind::minusInfinity;
        field.negative = true;
        field.value = -std::numeric_limits<double>::infinity();
        return true;
    }
    return false;
}

bool expFieldValue(const char* text, double& value) {
    double halfUnit = 0;
    return expFieldValue(text, value, halfUnit);
}

bool expFieldValue(const char* text, double& value, double& halfUnit) {
    // Zero, the most common component (every imaginary part), at once.
    if (std::memcmp(text, "0.000000E+00", expFieldWidth) == 0) {
        value = 0;
        halfUnit = 0;
        return true;
    }
    // The common form d.ddddddE+ee with an exact power of ten, without the
    // record of readExpField.
    const char* t = text;
    if ((t[0] == '0' || t[0] == '-') && t[1] == '.' && t[8] == 'E'
        && (t[9] == '+' || t[9] == '-')) {
        std::int32_t digits = 0;
        bool ok = isDigit(t[10]) && isDigit(t[11]);
        for (int i = 2; i < 8; ++i) {
            ok = ok && isDigit(t[i]);
            digits = (digits * 10) + digitOf(t[i]);
        }
        if (ok) {
            const int e = (10 * digitOf(t[10])) + digitOf(t[11]);
            const int power = (t[9] == '-' ? -e : e) - 6;
            const double magnitude = power < -exactPowerReach && power >= -wideReach
                                         ? tinyValue(digits, power)
                                         : scaledValue(digits, power);
            value = t[0] == '-' ? -magnitude : magnitude;
            const int at = power + 6 + twoDigitReach;  // the field's exponent + 99
            halfUnit = halfUnits[static_cast<std::size_t>(at)];
            return true;
        }
    }
    ExpField field;
    if (!readExpField(text, field)) return false;
    value = field.value;
    halfUnit = field.kind == ExpField::Kind::finite && field.digits != 0
                   ? 0.5 * std::pow(10.0, field.exponent - 6)
                   : 0;
    return true;
}

char* writeExactDecimal(const ExpField& field, char* out) {
    switch (field.kind) {
        case ExpField::Kind::nan:
            return putText(out, "nan");
        case ExpField::Kind::plusInfinity:
            return putText(out, "inf");
        case ExpField::Kind::minusInfinity:
            return putText(out, "-inf");
        case ExpField::Kind::finite:
            break;
    }
    if (field.digits == 0) {
        *out = '0';
        return out + 1;
    }
    // The significant digits without trailing zeros; the value is
    // 0.d1..dn x 10^exponent.
    std::array<char, 6> d{};
    std::int32_t rest = field.digits;
    for (int i = 5; i >= 0; --i) {
        d[static_cast<std::size_t>(i)] = static_cast<char>('0' + (rest % 10));
        rest /= 10;
    }
    int n = 6;
    while (n > 1 && d[static_cast<std::size_t>(n - 1)] == '0') --n;
    // A leading zero digit (a field not normalised) is kept as it stands.
    if (field.negative) *out++ = '-';
    const int e = field.exponent;
    if (e >= -3 && e <= 15) {
        // Plain notation: the point after digit e.
        if (e <= 0) {
            *out++ = '0';
            *out++ = '.';
            for (int i = 0; i < -e; ++i) *out++ = '0';
            for (int i = 0; i < n; ++i) *out++ = d[static_cast<std::size_t>(i)];
            return out;
        }
        for (int i = 0; i < (n > e ? n : e); ++i) {
            if (i == e) *out++ = '.';
            *out++ = i < n ? d[static_cast<std::size_t>(i)] : '0';
        }
        return out;
    }
    // Scientific notation d1.d2..dn e(exponent - 1).
    *out++ = d[0];
    if (n > 1) {
        *out++ = '.';
        for (int i = 1; i < n; ++i) *out++ = d[static_cast<std::size_t>(i)];
    }
    // The exponent as printf writes it: a sign and at least two digits; a
    // field of exponent -999 is 10^-1000 and has four.
    const int x = e - 1;
    *out++ = 'e';
    *out++ = x < 0 ? '-' : '+';
    const int magnitude = x < 0 ? -x : x;
    if (magnitude < 10) *out++ = '0';
    return std::to_chars(out, out + maxExponentDigits, magnitude).ptr;
}

}  // namespace vandrolik
