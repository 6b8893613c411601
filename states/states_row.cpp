#include "states/states_row.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tables/six_significant_digits.h"

namespace vandrolik {

namespace {

// A word of known length: copied inline, where a call of memcpy for a few
// bytes costs more than the copy.
template <std::size_t N>
char* put(char* out, const char (&text)[N]) {
    std::memcpy(out, text, N - 1);
    return out + (N - 1);
}

// The longest 64-bit long has 20 characters with its sign, so 24 are enough and the error code of
// to_chars needs no look.
char* putInteger(char* out, long n) { return std::to_chars(out, out + 24, n).ptr; }

}  // namespace

namespace {

char* putSix(bool negative, SixDigits six, char* out) {
    ExpField field;
    field.negative = negative;
    field.digits = static_cast<std::int32_t>(six.digits);
    field.exponent = six.exponent + 1;
    return writeExactDecimal(field, out);
}

SixDigits sixDigitsOf(double magnitude) {
    static const PowersOfTen& powers = powersOfTen();
    SixDigits six{};
    if (!quickSixDigits(magnitude, powers, six)) six = exactSixDigits(magnitude);
    return six;
}

// floor(log10 x) for a positive finite x: the binary exponent gives it to
// within one, and one comparison settles it.  Its digits hardly matter (a
// resolution), so a power of ten rounded to a double decides at the edge.
int decadeOf(double x) {
    static const PowersOfTen& powers = powersOfTen();
    const auto biased = static_cast<int>(std::bit_cast<std::uint64_t>(x) >> 52);
    const int low = ((biased - 1023) * 78913) >> 18;  // floor(b log10 2)
    if (biased == 0 || low < -powersOfTenReach || low >= powersOfTenReach)
        return static_cast<int>(std::floor(std::log10(x)));
    const int above = low + 1 + powersOfTenReach;
    return x >= powers[static_cast<std::size_t>(above)] ? low + 1 : low;
}

// The nearest whole number to x, |x| < 2^52, ties to even: adding 2^52
// leaves no bits below the units, and taking it off again is exact.  No
// library call, unlike nearbyint.
double nearestWhole(double x) {
    constexpr double unitsOnly = 0x1p52;
    const double magnitude = std::fabs(x);
    const double rounded = (magnitude + unitsOnly) - unitsOnly;
    return x < 0 ? -rounded : rounded;
}

// A projection m from 2m: "1.5", "-0.5".
char* putHalfInteger(char* out, int twice) {
    if (twice < 0) *out++ = '-';
    const int magnitude = twice < 0 ? -twice : twice;
    out = putInteger(out, magnitude / 2);
    if (magnitude % 2 != 0) out = put(out, ".5");
    return out;
}

}  // namespace

char* writeSixDigits(double x, char* out) {
    if (std::isnan(x)) return put(out, "nan");
    if (std::isinf(x)) return x < 0 ? put(out, "-inf") : put(out, "inf");
    if (x == 0) return put(out, "0");  // no "-0"
    // Rounded to six digits as the tables round, then written as a field's
    // decimal value would be.
    return putSix(x < 0, sixDigitsOf(std::fabs(x)), out);
}

char* writeResolved(double x, double resolution, char* out) {
    if (!std::isfinite(x) || !(resolution > 0)) return writeSixDigits(x, out);
    if (std::fabs(x) <= resolution) return put(out, "0");
    // Within its resolution of a whole number (a pure state's M, P12 or
    // weight): that number.
    constexpr double wholeReach = 1e15;
    const double whole = std::fabs(x) < wholeReach ? nearestWhole(x) : x;
    if (std::fabs(x - whole) <= resolution && std::fabs(whole) < wholeReach)
        return putInteger(out, static_cast<long>(whole));
    // The common case, a value of a few digits before and after the point:
    // the integer of its kept digits, with the point put in.
    const double magnitude = std::fabs(x);
    const int last = std::max(decadeOf(resolution), decadeOf(magnitude) - 5);
    constexpr int fixedReach = 12;
    if (last <= 0 && last > -fixedReach && magnitude < 1e6) {
        static const PowersOfTen& powers = powersOfTen();
        const auto places = static_cast<std::size_t>(-last);
        const double digits = nearestWhole(magnitude * powers[places + powersOfTenReach]);
        auto n = static_cast<std::uint64_t>(digits);
        std::size_t shown = places;
        while (shown > 0 && n % 10 == 0) {
            n /= 10;
            --shown;
        }
        // The whole part, the point and the kept places with their zeros,
        // written in place.
        std::uint64_t unit = 1;
        for (std::size_t k = 0; k < shown; ++k) unit *= 10;
        std::uint64_t fraction = n % unit;
        if (x < 0) *out++ = '-';
        out = std::to_chars(out, out + fixedReach + 8, n / unit).ptr;
        if (shown == 0) return out;
        *out++ = '.';
        char* end = out + shown;
        for (char* p = end; p > out; fraction /= 10)
            *--p = static_cast<char>('0' + (fraction % 10));
        return end;
    }
    SixDigits six = sixDigitsOf(magnitude);
    const int kept = six.exponent - decadeOf(resolution) + 1;
    constexpr int allDigits = 6;
    if (kept < allDigits) {
        // Round the integer of six digits to its first kept digits.
        std::uint32_t unit = 1;
        for (int i = kept; i < allDigits; ++i) unit *= 10;
        six.digits = (six.digits + (unit / 2)) / unit * unit;
        constexpr std::uint32_t carried = 1000000;
        if (six.digits == carried) six = SixDigits{carried / 10, six.exponent + 1};
    }
    return putSix(x < 0, six, out);
}

char* writeStatesRow(char* out, long point, const ExpField& D1, int level, const ExpField& energy,
                     const ExpField& lowest, const LevelState& state, int track) {
    out = putInteger(out, point);
    *out++ = ',';
    out = writeExactDecimal(D1, out);
    *out++ = ',';
    out = putInteger(out, level);
    *out++ = ',';
    out = writeExactDecimal(energy, out);
    *out++ = ',';
    out = writeSixDigits(energy.value - lowest.value, out);
    const auto& r = state.resolution;
    const auto resolved = [&](double v, double resolution) {
        *out++ = ',';
        out = state.known ? writeResolved(v, resolution, out) : put(out, "nan");
    };
    const auto whole = [&](int v) {
        *out++ = ',';
        out = state.known ? putInteger(out, v) : put(out, "nan");
    };
    resolved(state.M, r.M);
    resolved(state.M2, r.M2);
    resolved(state.S2, r.S2);
    resolved(state.S, r.S);
    resolved(state.P12, r.P12);
    whole(state.stateS);
    whole(state.stateM);
    resolved(state.weight, r.weight);
    *out++ = ',';
    out = track > 0 ? putInteger(out, track) : put(out, "nan");
    for (std::size_t S = 0; S < totalSpins; ++S) resolved(state.spinWeights[S], r.spinWeights[S]);
    for (const int twice : {state.twiceM1, state.twiceM2}) {
        *out++ = ',';
        out = state.known ? putHalfInteger(out, twice) : put(out, "nan");
    }
    resolved(state.productWeight, r.productWeight);
    *out++ = '\n';
    return out;
}

}  // namespace vandrolik
