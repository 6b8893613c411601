#include "states/exp_field_value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "support/exp_field_examples.h"
#include "tables/format_exp_field.h"

namespace vandrolik {
namespace {

// The value a field shows, by the C library's conversion of its text with
// the letter that the three-digit form leaves out.
double referenceValue(const std::string& field) {
    char text[24];
    std::snprintf(text, sizeof text, "%s0.%.6s%s%s", field[0] == '-' ? "-" : "", field.c_str() + 2,
                  field[8] == 'E' ? "" : "E", field.c_str() + 8);
    return std::strtod(text, nullptr);
}

std::string exactText(const char* field) {
    ExpField f;
    EXPECT_TRUE(readExpField(field, f)) << field;
    char out[32];
    return {out, writeExactDecimal(f, out)};
}

TEST(ExpFieldValue, ReadsEveryFieldTheProgramWrites) {
    for (const auto& example : test::expFieldExamples) {
        ExpField f;
        ASSERT_TRUE(readExpField(example.field, f)) << example.field;
        if (!std::isfinite(example.x)) {
            EXPECT_EQ(std::isnan(f.value), std::isnan(example.x));
            if (!std::isnan(example.x)) {
                EXPECT_EQ(f.value, example.x);
            }
            continue;
        }
        EXPECT_EQ(f.value, referenceValue(example.field)) << example.field;
        double quick = -1;
        ASSERT_TRUE(expFieldValue(example.field, quick));
        EXPECT_EQ(quick, f.value) << example.field;
    }
    ExpField f;
    ASSERT_TRUE(readExpField("         NaN", f));
    EXPECT_TRUE(std::isnan(f.value));
    ASSERT_TRUE(readExpField("   +Infinity", f));
    EXPECT_EQ(f.value, HUGE_VAL);
    ASSERT_TRUE(readExpField("   -Infinity", f));
    EXPECT_EQ(f.value, -HUGE_VAL);
}

// Random doubles of every magnitude, written by the program's own field and
// read back: the nearest double to the six digits, with the exact powers of
// ten and beyond them.
TEST(ExpFieldValue, ReadsBackWhatTheFieldWrites) {
    std::mt19937_64 random(18);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-320, 305);
    for (int i = 0; i < 20000; ++i) {
        const double x = mantissa(random) * std::pow(10.0, exponent(random));
        char field[13] = {};
        formatExpField(x, field);
        ExpField f;
        ASSERT_TRUE(readExpField(field, f)) << field;
        ASSERT_EQ(f.value, referenceValue(field)) << field;
    }
}

// Fields beyond the double range read as 0 or an infinity, never as the
// digits alone.
TEST(ExpFieldValue, ReadsFieldsBeyondTheDoubleRange) {
    for (const auto& [field, value] :
         {std::pair{"0.100000-999", 0.0}, std::pair{"-.999999-999", -0.0},
          std::pair{"0.999999+999", HUGE_VAL}, std::pair{"-.123457+400", -HUGE_VAL}}) {
        ExpField f;
        ASSERT_TRUE(readExpField(field, f)) << field;
        EXPECT_EQ(f.value, value) << field;
        double quick = 1;
        ASSERT_TRUE(expFieldValue(field, quick));
        EXPECT_EQ(quick, value) << field;
    }
}

TEST(ExpFieldValue, RefusesWhatIsNotAField) {
    for (const char* text :
         {"0.12345xE+01", "1.123457E+01", "0,123457E+01", "0.123457F+01", "0.123457E*01",
          "0.123457+1a0", "        NaN ", "   Infinity ", "            ", "0.123457E+0 "}) {
        ExpField f;
        EXPECT_FALSE(readExpField(text, f)) << text;
        double v = 0;
        EXPECT_FALSE(expFieldValue(text, v)) << text;
    }
}

// D1 and the energies go to the states table as the decimal numbers the
// fields show, without a rounding, in a form Python's float reads (no
// exponent without its letter).
TEST(ExpFieldValue, WritesTheFieldsOwnDecimalValue) {
    const struct {
        const char* field;
        const char* text;
    } cases[] = {
        {"0.000000E+00", "0"},
        {"0.100000E+01", "1"},
        {"-.200000E+01", "-2"},
        {"0.123457E+01", "1.23457"},
        {"-.123457E+03", "-123.457"},
        {"0.100000E-03", "0.0001"},
        {"0.123450E-02", "0.0012345"},
        {"0.123457E+07", "1234570"},
        {"0.999999E+15", "999999000000000"},
        {"0.123457E+16", "1.23457e+15"},
        {"0.123457E-03", "0.000123457"},
        {"0.123457E-04", "1.23457e-05"},
        {"0.123457+100", "1.23457e+99"},
        {"-.123457-100", "-1.23457e-101"},
        {"0.179769+309", "1.79769e+308"},
        {"0.494066-323", "4.94066e-324"},
        // The ends of the three-digit form: 10^-1000 after rounding, and the
        // largest exponent of all.
        {"0.100000-999", "1e-1000"},
        {"-.999999-999", "-9.99999e-1000"},
        {"0.999999+999", "9.99999e+998"},
        {"         NaN", "nan"},
        {"   +Infinity", "inf"},
        {"   -Infinity", "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exactText(c.field), c.text) << c.field;
        ExpField f;
        ASSERT_TRUE(readExpField(c.field, f));
        char bytes[32];
        std::memset(bytes, 'x', sizeof bytes);
        const char* end = writeExactDecimal(f, bytes);
        EXPECT_LE(end - bytes, 16) << c.field;
        EXPECT_EQ(std::memchr(bytes, '\0', static_cast<std::size_t>(end - bytes)), nullptr)
            << c.field;
        if (std::strchr(c.field, 'N') == nullptr && std::strchr(c.field, 'I') == nullptr) {
            EXPECT_EQ(std::strtod(c.text, nullptr), referenceValue(c.field)) << c.field;
        }
    }
}

}  // namespace
}  // namespace vandrolik
