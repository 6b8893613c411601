#pragma once

#include <cstddef>

#include "tables/table_format.h"

namespace vandrolik {

// Writes x into out[0..11] in the 12-column exponent field 0.dddddd E+ee with
// six significant digits ("-.ddddddE+ee" for negative x, "0.dddddd+eee" and
// "-.dddddd-eee" for three-digit exponents, "         NaN", "   +Infinity").
// Returns out + 12.  Writes no terminator.
char* formatExpField(double x, char* out);

// The fields of count values, value i at values[i * valueStride], at
// out + i * stride, each as formatExpField writes it; the bytes between them
// are left as they are.
void formatExpFields(const double* values, std::size_t valueStride, std::size_t count, char* out,
                     std::size_t stride);

}  // namespace vandrolik
