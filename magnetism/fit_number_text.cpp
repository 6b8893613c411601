/*
 * Formats doubles as text, dealing with non-finite values before printf sees them.
 */
#include "magnetism/fit_number_text.h"

#include <cmath>
#include <cstdio>

namespace vandrolik {

std::string numberText(double v, int digits) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // -0.0 == 0.0 holds, so this drops the minus sign.
    if (v == 0.0) v = 0.0;
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

std::string jsonNumber(double v, int digits) {
    return std::isfinite(v) ? numberText(v, digits) : "null";
}

}  // namespace vandrolik
