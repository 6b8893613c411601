#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vandrolik {

// Conversions of the text of one answer item, once the scanner has checked
// its syntax.

// The largest repeat count r of an item r*value.
constexpr std::int32_t maxRepeatCount = 200000000;

struct RealConversion {
    double value = 0;
    bool rangeError = false;  // too large, or too small for a normal double
};

// text: an optional sign, a mantissa of digits with at most one point and at
// least one digit, and optionally 'e', a sign and exponent digits.  Converted
// to the nearest double by the platform's decimal conversion, whose range
// report (overflow, and underflow to a subnormal or zero) is passed on.
RealConversion convertReal(const std::string& text);

struct IntegerConversion {
    std::int32_t value = 0;
    bool overflow = false;  // magnitude above 2147483647, so -2147483648 too
};

// text: an optional sign and one or more decimal digits, of any length.
IntegerConversion convertInteger(std::string_view text);

struct RepeatCountConversion {
    enum class Status { ok, zero, overflow };
    std::int32_t count = 0;
    Status status = Status::ok;
};

// digits: one or more decimal digits, of any length.  A count above
// maxRepeatCount is an overflow, whatever its length.
RepeatCountConversion convertRepeatCount(std::string_view digits);

}  // namespace vandrolik
