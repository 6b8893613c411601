#include "answers/convert_item.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace vandrolik {

namespace {

// Accumulates decimal digits while the value stays at most limit; returns
// limit + 1 as soon as it exceeds it, so no digit string can overflow the
// accumulator (limit + 1 <= 2^31, and 10 * 2^31 + 9 fits in 64 bits).
std::int64_t accumulateDigits(std::string_view digits, std::int64_t limit) {
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > limit) return limit + 1;
    }
    return value;
}

}  // namespace

RealConversion convertReal(const std::string& text) {
    RealConversion result;
    errno = 0;
    result.value = std::strtod(text.c_str(), nullptr);
    result.rangeError = errno == ERANGE;
    return result;
}

IntegerConversion convertInteger(std::string_view text) {
    constexpr std::int64_t limit = 2147483647;
    const bool negative = text.front() == '-';
    if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);
    const std::int64_t magnitude = accumulateDigits(text, limit);
    IntegerConversion result;
    if (magnitude > limit) {
        result.overflow = true;
        return result;
    }
    result.value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return result;
}

RepeatCountConversion convertRepeatCount(std::string_view digits) {
    const std::int64_t count = accumulateDigits(digits, maxRepeatCount);
    RepeatCountConversion result;
    if (count == 0) {
        result.status = RepeatCountConversion::Status::zero;
    } else if (count > maxRepeatCount) {
        result.status = RepeatCountConversion::Status::overflow;
    } else {
        result.count = static_cast<std::int32_t>(count);
    }
    return result;
}

}  // namespace vandrolik
