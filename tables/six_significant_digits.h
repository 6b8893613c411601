#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace vandrolik {

// A positive finite double rounded to six significant decimal digits, as the
// exponent-form conversion at precision 5 rounds it: magnitude is about
// digits * 10^(exponent - 5), with 100000 <= digits <= 999999.
struct SixDigits {
    std::uint32_t digits;
    int exponent;  // of the leading digit
};

// 10^k rounded to the nearest double, for |k| <= powersOfTenReach, at index
// k + powersOfTenReach.
constexpr int powersOfTenReach = 300;
using PowersOfTen = std::array<double, (2 * powersOfTenReach) + 1>;
PowersOfTen readPowersOfTen();
// Read once, at the first call; inline, so that a field pays only the test
// of the guard.
inline const PowersOfTen& powersOfTen() {
    static const PowersOfTen table = readPowersOfTen();
    return table;
}

// The exact conversion: any positive finite double, subnormals included.
SixDigits exactSixDigits(double magnitude);

// The quick way, for a positive double: scale the magnitude into [1e5, 1e6)
// with one product and round to an integer.  The power of ten and the
// product are each rounded once, so the scaled value is within 2.3e-16 of
// its exact value relative, that is within 2.3e-10 absolute below 1e6.
// Rounding to the nearest integer then gives the exact conversion's digits
// unless the scaled value lies within that distance of a half-integer, where
// the exact value could lie on the other side; for those, and for zero,
// subnormals, infinities, NaNs and magnitudes beyond the table, it returns
// false and leaves the digits to the exact conversion.  A value that rounds
// up to 1000000 carries into the next power, as in the exact conversion
// (9.999996 -> 1.00000e+01); one whose scaled value comes out at or just
// above 1e6 is scaled again one decade down and carries the same way.
inline bool quickSixDigits(double magnitude, const PowersOfTen& powers, SixDigits& six) {
    // magnitude lies in [2^b, 2^(b+1)), b the unbiased binary exponent of a
    // normal double, so its decimal exponent is floor(b*log10(2)) or one
    // more.  (b*78913) >> 18 is floor(b*log10(2)) for every exponent of a
    // normal double (checked for |b| <= 1100; the shift of a negative
    // number rounds down).
    const auto biased = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52);
    if (biased == 0 || biased >= 0x7ff) return false;  // 0, subnormal, Inf, NaN (or a sign)
    int exponent = ((biased - 1023) * 78913) >> 18;
    if (exponent < -powersOfTenReach + 6 || exponent > powersOfTenReach - 6) return false;
    const auto scale = [&powers](int e) {
        const int at = 5 - e + powersOfTenReach;
        return powers[static_cast<std::size_t>(at)];
    };
    double scaled = magnitude * scale(exponent);
    if (scaled >= 1e6) {  // the decade one too low
        ++exponent;
        scaled = magnitude * scale(exponent);
    }
    // The nearest integer (ties to even, which the test below excludes
    // anyway): adding 2^52 leaves no bits below the units for
    // 0 <= scaled < 2^52, and taking it off again is exact.  scaled - rounded
    // is then exact too.
    constexpr double unitsOnly = 0x1p52;
    const double rounded = (scaled + unitsOnly) - unitsOnly;
    if (0.5 - std::fabs(scaled - rounded) < 1e-9) return false;  // too near a half
    const auto digits = static_cast<std::uint32_t>(rounded);
    if (digits < 100000) return false;  // cannot happen: the decade is never too high
    six = digits == 1000000 ? SixDigits{100000, exponent + 1} : SixDigits{digits, exponent};
    return true;
}

}  // namespace vandrolik
