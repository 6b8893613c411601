#include "tables/format_exp_field.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/exp_field_examples.h"

namespace vandrolik {
namespace {

// The field of x, written into a larger buffer so that a write beyond the
// twelve characters, or a wrong end pointer, shows.
std::string field(double x) {
    char buffer[expFieldWidth + 4];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    const char* end = formatExpField(x, buffer);
    EXPECT_EQ(end, buffer + expFieldWidth) << "for " << x;
    EXPECT_EQ(std::string(buffer + expFieldWidth, 4), "####")
        << "written beyond the field for " << x;
    return std::string(buffer, expFieldWidth);
}

TEST(FormatExpField, Examples) {
    for (const test::ExpFieldExample& e : test::expFieldExamples) {
        EXPECT_EQ(field(e.x), e.field) << "for " << e.x;
    }
}

// The field as the rules derive it from the exponent-form text of the
// platform's formatted output: digits d1..d6 from "%.5e" of |x|, e = its
// exponent + 1, then the exponent part by the width of |e|.
std::string referenceField(double x) {
    if (std::isnan(x)) return "         NaN";
    if (std::isinf(x)) return x > 0 ? "   +Infinity" : "   -Infinity";
    if (x == 0) return "0.000000E+00";
    char text[32];
    std::snprintf(text, sizeof text, "%.5e", std::fabs(x));
    const std::string digits = std::string(1, text[0]) + std::string(text + 2, 5);
    const int e = std::atoi(text + 8) + 1;
    char exponent[16];
    if (std::abs(e) <= 99) {
        std::snprintf(exponent, sizeof exponent, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    } else {
        std::snprintf(exponent, sizeof exponent, "%c%03d", e < 0 ? '-' : '+', std::abs(e));
    }
    return std::string(x < 0 ? "-." : "0.") + digits + exponent;
}

// Random bit patterns cover every binade, the subnormals, both signs, NaNs
// and infinities alike; the powers of ten and their neighbours, and the
// values just around the point where six digits round up to the next power,
// are where the exponent can come out one off.
TEST(FormatExpField, AgreesWithTheExponentFormOfFormattedOutput) {
    std::vector<double> values;
    values.reserve(420000);
    std::mt19937_64 rng(0x5eedf1e1d);
    for (int i = 0; i < 200000; ++i) values.push_back(std::bit_cast<double>(rng()));
    for (int k = -324; k <= 308; ++k) {
        for (const double base : {1.0, 9.999995, 9.9999949999, 9.99999500001}) {
            const double v = base * std::pow(10.0, k);
            if (!std::isfinite(v) || v == 0) continue;
            values.push_back(v);
            values.push_back(std::nextafter(v, 0.0));
            values.push_back(-std::nextafter(v, HUGE_VAL));
        }
    }
    // Magnitudes of the tables' kind, uniform in their logarithm.
    std::uniform_real_distribution<double> decades(-12.0, 12.0);
    for (int i = 0; i < 200000; ++i) {
        values.push_back((i % 2 != 0 ? -1 : 1) * std::pow(10.0, decades(rng)));
    }
    // Exact ties, seven digits ending in 5 (rounded to even by the exact
    // conversion), and their neighbours, on both sides of the point.
    for (const double seven : {1234565.0, 1234575.0, 1000005.0, 9999995.0, 5000005.0}) {
        for (const double scale : {0.1, 1.0, 10.0, 1e3, 1e9}) {
            const double tie = seven * scale;
            values.push_back(tie);
            values.push_back(std::nextafter(tie, 0.0));
            values.push_back(std::nextafter(tie, HUGE_VAL));
        }
    }
    int mismatches = 0;
    for (const double x : values) {
        const std::string got = field(x);
        const std::string want = referenceField(x);
        if (got != want && ++mismatches <= 10) {
            ADD_FAILURE() << std::hexfloat << x << ": got \"" << got << "\", want \"" << want
                          << "\"";
        }
    }
    std::printf("%zu values compared, %d mismatches\n", values.size(), mismatches);
    EXPECT_EQ(mismatches, 0);
}

// Where the quick scaling must hand over to the exact conversion, or where it
// is most likely to decide wrongly: each value and its neighbours two units
// in the last place either side are compared with the exact conversion.
struct EdgeCase {
    const char* what;
    double x;
};

const EdgeCase edgeCases[] = {
    {"half-unit of the sixth digit, just below (1.234565 in decimal)", 1.234565},
    {"half-unit of the sixth digit, an exact binary tie", 1.0000005 * 1048576.0},
    {"seven digits ending in 5, exact", 1234565.0},
    {"seven digits ending in 5, exact, even sixth digit", 1234575.0},
    {"half-unit in a small decade", 4.567895e-17},
    {"half-unit in a large decade", 7.654325e+21},
    {"carry into the next power", 9.999995},
    {"carry into the next power, small", 9.999995e-16},
    {"carry into the next power, large", 9.999995e+200},
    {"just short of the carry", 9.9999949999},
    {"power of ten", 1e-5},
    {"power of ten, one", 1.0},
    {"power of ten, large", 1e22},
    {"power of ten, larger than exact doubles", 1e23},
    {"scaled value at 1e6 (decade guessed one too low)", 1e6},
    {"binade and decade boundaries together", 1024.0},
    {"the smallest normal", 2.2250738585072014e-308},
    {"the largest finite", 1.7976931348623157e308},
    {"edge of the table of powers, small", 1e-294},
    {"beyond the table of powers, small", 1e-296},
    {"edge of the table of powers, large", 9.99999e294},
    {"beyond the table of powers, large", 1e296},
    {"the smallest subnormal", 4.9406564584124654e-324},
    {"a subnormal", 1.2345e-310},
    {"zero", 0.0},
    {"infinity", HUGE_VAL},
    {"not a number", std::numeric_limits<double>::quiet_NaN()},
    {"a typical eigenvector component", 0.123456789},
    {"rounding noise of an eigenvector component", 1.1102230246251565e-16},
};

TEST(FormatExpField, EdgeCasesAgreeWithTheExactConversion) {
    for (const EdgeCase& c : edgeCases) {
        for (const double sign : {1.0, -1.0}) {
            double x = std::copysign(c.x, sign);
            for (int k = 0; k < 2 && x != 0 && std::isfinite(x); ++k) x = std::nextafter(x, 0.0);
            for (int k = 0; k < 5; ++k) {
                EXPECT_EQ(field(x), referenceField(x))
                    << c.what << ": " << std::hexfloat << x << " (" << k - 2 << " ulp)";
                x = std::nextafter(x, std::copysign(HUGE_VAL, sign));
            }
        }
    }
}

// A column of fields from every other value: each field as formatExpField
// writes it, at its stride, and the bytes between the fields untouched.
TEST(FormatExpField, ColumnOfFieldsAtAStride) {
    std::vector<double> values;
    std::vector<double> interleaved;  // the values, each followed by one not to be read
    for (const EdgeCase& c : edgeCases) {
        for (const double x : {c.x, -c.x}) {
            values.push_back(x);
            interleaved.push_back(x);
            interleaved.push_back(std::numeric_limits<double>::quiet_NaN());
        }
    }
    constexpr std::size_t stride = 57;
    std::string out(values.size() * stride, '#');
    formatExpFields(interleaved.data(), 2, values.size(), out.data() + 3, stride);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string record = out.substr(i * stride, stride);
        EXPECT_EQ(record.substr(3, expFieldWidth), field(values[i])) << "for " << values[i];
        EXPECT_EQ(record.substr(0, 3) + record.substr(3 + expFieldWidth),
                  std::string(stride - expFieldWidth, '#'))
            << "written beside the field for " << values[i];
    }
}

}  // namespace
}  // namespace vandrolik
