#pragma once

namespace vandrolik {

constexpr int expFieldWidth = 12;

// Writes x into out[0..11] in the 12-column exponent field 0.dddddd E+ee with
// six significant digits ("-.ddddddE+ee" for negative x, "0.dddddd+eee" and
// "-.dddddd-eee" for three-digit exponents, "         NaN", "   +Infinity").
// Returns out + 12.  Writes no terminator.
char* formatExpField(double x, char* out);

}  // namespace vandrolik
