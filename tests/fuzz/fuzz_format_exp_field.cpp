// Fuzz target for the 12-column exponent field of the tables.
//
// Input: up to 8 bytes, taken little-endian as the bit pattern of a double
// (missing bytes are 0), so every double, NaNs with any payload, both zeros,
// the infinities and the subnormals included, can be reached.  Inputs of 9
// bytes or more aim at the rounding boundaries, which random bit patterns
// almost never meet: six digits, a 5 (and an optional further digit) and a decimal
// exponent are read as the double nearest to that text, then moved by a few
// units in the last place, so the result lies at or next to a point halfway
// between two six-digit values, or just below a power of ten.
//
// Property: formatExpField writes exactly 12 characters, returns the end of
// them, writes nothing past them, and the 12 characters are the ones derived
// here from the platform's "%.5e" text of the magnitude: the six digits of
// that text give d1..d6, its exponent plus 1 gives e, and the field is the
// sign place ('0' or '-'), the point, the digits and a four-character
// exponent part ("E+ee" for |e| <= 99, "+eee" above).  The derivation is
// written separately from the code under test, with a different conversion
// routine, and is itself checked once against worked examples at start-up.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "support/exp_field_examples.h"
#include "tables/format_exp_field.h"

namespace {

// The field as derived from snprintf("%.5e").
std::string expectedField(double x) {
    if (std::isnan(x)) return "         NaN";
    if (std::isinf(x)) return x > 0 ? "   +Infinity" : "   -Infinity";

    const bool negative = x < 0;  // false for -0
    const double magnitude = std::fabs(x);
    char digits[7] = "000000";
    int e = 0;
    if (magnitude != 0) {
        char text[32];
        const int len = std::snprintf(text, sizeof text, "%.5e", magnitude);
        // d.ddddde[+-]dd[d]
        if (len < 11 || text[1] != '.' || text[7] != 'e') std::abort();
        digits[0] = text[0];
        std::memcpy(digits + 1, text + 2, 5);
        e = std::atoi(text + 8) + 1;
    }
    const int absE = std::abs(e);
    if (absE > 999) return std::string(12, '*');

    char field[32];
    const char place = negative ? '-' : '0';
    const char sign = e < 0 ? '-' : '+';
    if (absE <= 99) {
        std::snprintf(field, sizeof field, "%c.%sE%c%02d", place, digits, sign, absE);
    } else {
        std::snprintf(field, sizeof field, "%c.%s%c%03d", place, digits, sign, absE);
    }
    return field;
}

// The derivation above must reproduce the worked examples of the field;
// otherwise every comparison below would be worthless.
void checkDerivation() {
    for (const vandrolik::test::ExpFieldExample& c : vandrolik::test::expFieldExamples) {
        if (expectedField(c.x) != c.field) {
            std::fprintf(stderr, "derivation gives \"%s\" for %.17g, expected \"%s\"\n",
                         expectedField(c.x).c_str(), c.x, c.field);
            std::abort();
        }
    }
}

// A double at or next to a rounding boundary of the six-digit conversion
// (input layout above): bytes 0-3 the six digits, 4-5 the decimal exponent,
// 6 the move in units in the last place (-8..7), 7 the sign and the digit
// after the 5 (none for a halfway point), further bytes ignored.
double nearBoundary(const std::uint8_t* data, std::size_t size) {
    std::uint8_t b[8] = {};
    std::memcpy(b, data, size < 8 ? size : 8);
    const std::uint32_t digits =
        (b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t{b[3]} << 24) % 900000 + 100000;
    const int exponent = (b[4] | b[5] << 8) % 640 - 330;
    const int ulps = b[6] % 16 - 8;
    const int next = b[7] % 11;  // 10: no further digit
    char text[40];
    if (next == 10) {
        std::snprintf(text, sizeof text, "%s%u5e%d", (b[7] & 128) != 0 ? "-" : "", digits,
                      exponent);
    } else {
        std::snprintf(text, sizeof text, "%s%u5%de%d", (b[7] & 128) != 0 ? "-" : "", digits, next,
                      exponent);
    }
    double x = std::strtod(text, nullptr);
    for (int k = 0; k < ulps; ++k) x = std::nextafter(x, std::numeric_limits<double>::infinity());
    for (int k = 0; k > ulps; --k) x = std::nextafter(x, -std::numeric_limits<double>::infinity());
    return x;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    checkDerivation();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double x;
    if (size <= 8) {
        std::uint64_t bits = 0;
        for (std::size_t k = 0; k < size; ++k) bits |= std::uint64_t{data[k]} << (8 * k);
        std::memcpy(&x, &bits, sizeof x);
    } else {
        x = nearBoundary(data, size);
    }
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);

    // Twelve characters and a guard band that must stay as it is.
    constexpr std::size_t guard = 20;
    char out[vandrolik::expFieldWidth + guard];
    std::memset(out, '#', sizeof out);
    const char* end = vandrolik::formatExpField(x, out);

    const std::string expected = expectedField(x);
    const std::string got(out, vandrolik::expFieldWidth);
    bool ok = end == out + vandrolik::expFieldWidth && got == expected && expected.size() == 12;
    for (std::size_t k = vandrolik::expFieldWidth; k < sizeof out; ++k) ok = ok && out[k] == '#';
    if (!ok) {
        std::fprintf(stderr,
                     "formatExpField(%a, bits %016llx): got \"%.*s\" (returned out + %td), "
                     "expected \"%s\"\n",
                     x, static_cast<unsigned long long>(bits), static_cast<int>(sizeof out), out,
                     end - out, expected.c_str());
        std::abort();
    }
    return 0;
}
