// Numbers as the fit's reports and tables write them.
#pragma once

#include <string>

namespace vandrolik {

// v in %.{digits}g, "inf", "-inf" or "nan"; -0 is written 0.
std::string numberText(double v, int digits);

// The same for JSON, where a number that is not finite is null.
std::string jsonNumber(double v, int digits);

// The digits every table of the fit uses: enough that a value read back
// differs from the written one by less than 1e-11 of itself.
inline constexpr int tableDigits = 12;

}  // namespace vandrolik
