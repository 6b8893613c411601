/*
 * Builds one CSV row directly in the caller's buffer. The helpers write at out and return the
 * position after their last character, so the calls chain and their order is the column order of
 * the header. No helper checks the space left, so the buffer must have room for a whole row.
 */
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

// The longest 64-bit long has 20 characters with its sign, so 24 are enough and the error code of
// to_chars needs no look.
char* putInteger(char* out, long n) { return std::to_chars(out, out + 24, n).ptr; }

}  // namespace

char* writeSixDigits(double x, char* out) {
    if (std::isnan(x)) return put(out, "nan");
    if (std::isinf(x)) return put(out, x < 0 ? "-inf" : "inf");
    if (x == 0) return put(out, "0");  // no "-0"
    // Rounded to six digits as the tables round, then written as a field's
    // decimal value would be.
    static const PowersOfTen& powers = powersOfTen();
    SixDigits six{};
    // The slower exact routine runs only when the quick one returns false; both get the magnitude,
    // as the sign travels in field.negative.
    if (!quickSixDigits(std::fabs(x), powers, six)) six = exactSixDigits(std::fabs(x));
    ExpField field;
    field.negative = x < 0;
    field.digits = static_cast<std::int32_t>(six.digits);
    field.exponent = six.exponent + 1;
    return writeExactDecimal(field, out);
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
    const double missing = std::nan("");
    for (const double v : {state.M, state.M2, state.S2, state.S, state.P12}) {
        *out++ = ',';
        // An unknown state still fills its columns, with nan, so the later columns keep their
        // places.
        out = writeSixDigits(state.known ? v : missing, out);
    }
    *out++ = ',';
    out = state.known ? putInteger(out, state.stateS) : put(out, "nan");
    *out++ = ',';
    out = state.known ? putInteger(out, state.stateM) : put(out, "nan");
    *out++ = ',';
    out = writeSixDigits(state.known ? state.weight : missing, out);
    *out++ = ',';
    out = track > 0 ? putInteger(out, track) : put(out, "nan");
    *out++ = '\n';
    return out;
}

}  // namespace vandrolik
