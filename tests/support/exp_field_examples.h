// The worked examples of the 12-column exponent field, shared by the unit
// test of the field and by the fuzz target that checks its own derivation
// of the field against them.
#pragma once

#include <limits>

namespace vandrolik::test {

struct ExpFieldExample {
    double x;
    const char* field;
};

inline const ExpFieldExample expFieldExamples[] = {
    {0.0, "0.000000E+00"},
    {-0.0, "0.000000E+00"},
    {1, "0.100000E+01"},
    {-1, "-.100000E+01"},
    {2.5, "0.250000E+01"},
    {123.4567, "0.123457E+03"},
    {-123.4567, "-.123457E+03"},
    {0.001, "0.100000E-02"},
    {9.9999996, "0.100000E+02"},
    {1e-99, "0.100000E-98"},
    {1e-100, "0.100000E-99"},
    {1e99, "0.100000+100"},
    {-1e100, "-.100000+101"},
    {std::numeric_limits<double>::max(), "0.179769+309"},
    {std::numeric_limits<double>::denorm_min(), "0.494066-323"},
    {-std::numeric_limits<double>::denorm_min(), "-.494066-323"},
    {std::numeric_limits<double>::quiet_NaN(), "         NaN"},
    {-std::numeric_limits<double>::quiet_NaN(), "         NaN"},
    {std::numeric_limits<double>::infinity(), "   +Infinity"},
    {-std::numeric_limits<double>::infinity(), "   -Infinity"},
};

}  // namespace vandrolik::test
