// Reading the 12-column exponent field of the tables back: 0.123457E+01,
// -.123457E+01, 0.123457+100 and -.123457-100 (three-digit exponents carry no
// letter), "         NaN", "   +Infinity" and "   -Infinity".
#pragma once

#include <cstdint>

#include "tables/table_format.h"

namespace vandrolik {

// What a field holds: a finite value 0.d1..d6 x 10^exponent (digits is the
// integer d1..d6), NaN or an infinity.
struct ExpField {
    enum class Kind : std::uint8_t { finite, nan, plusInfinity, minusInfinity };
    Kind kind = Kind::finite;
    bool negative = false;
    std::int32_t digits = 0;
    std::int32_t exponent = 0;
    double value = 0;  // the nearest double to what the field shows
};

// Reads the twelve characters at text.  Returns false when they are not a
// field the program writes (then field is unspecified).
bool readExpField(const char* text, ExpField& field);

// The value of a field; false for text that is not a field.  The quick form
// of readExpField for the components of vectors: the same value, but for
// magnitudes 1e-17 .. 1e-21, which may be one unit in the last place away.
bool expFieldValue(const char* text, double& value);

// The same, with half a unit of the field's last digit (0 for a zero field).
bool expFieldValue(const char* text, double& value, double& halfUnit);

// Writes the number the field shows as decimal text that Python's float,
// numpy, pandas and gnuplot read as that number: "1.23457", "-0.002",
// "1.23457e-101", "1e-1000", "nan", "inf", "-inf".  No digit is rounded: the
// text is the field's own decimal value.  Returns the end of the text; at
// most 16 characters are written.
char* writeExactDecimal(const ExpField& field, char* out);

}  // namespace vandrolik
