#pragma once

#include <cstdint>

namespace vandrolik {

// A positive finite double rounded to six significant decimal digits, as the
// exponent-form conversion at precision 5 rounds it: magnitude is about
// digits * 10^(exponent - 5), with 100000 <= digits <= 999999.
struct SixDigits {
    std::uint32_t digits;
    int exponent;  // of the leading digit
};

SixDigits sixSignificantDigits(double magnitude);

}  // namespace vandrolik
