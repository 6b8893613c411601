#include "states/states_row.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "tables/six_significant_digits.h"

namespace vandrolik {

namespace {

char* put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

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
    if (std::isinf(x)) return put(out, x < 0 ? "-inf" : "inf");
    if (x == 0) return put(out, "0");  // no "-0"
    // Rounded to six digits as the tables round, then written as a field's
    // decimal value would be.
    return putSix(x < 0, sixDigitsOf(std::fabs(x)), out);
}

char* writeResolved(double x, double resolution, char* out) {
    if (!std::isfinite(x) || !(resolution > 0)) return writeSixDigits(x, out);
    if (std::fabs(x) <= resolution) return put(out, "0");
    SixDigits six = sixDigitsOf(std::fabs(x));
    const int kept = six.exponent - sixDigitsOf(resolution).exponent + 1;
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
