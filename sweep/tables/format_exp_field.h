#pragma once

#include <cstddef>
#include <span>

namespace vandrolik {

constexpr int expFieldWidth = 12;

// Writes x into out[0..11] in the 12-column exponent field 0.dddddd E+ee with
// six significant digits ("-.ddddddE+ee" for negative x, "0.dddddd+eee" and
// "-.dddddd-eee" for three-digit exponents, "         NaN", "   +Infinity").
// Returns out + 12.  Writes no terminator.
char* formatExpField(double x, char* out);

// The fields of values[i] at out + i*stride, each as formatExpField writes
// it; the bytes between them are left as they are.
void formatExpFields(std::span<const double> values, char* out, std::size_t stride);

}  // namespace vandrolik
