#include "states/gap_check.h"

#include <cfloat>
#include <cmath>

namespace vandrolik {

namespace {

// Half a unit of the field's last digit: its value is 0.d1..d6 x 10^exponent.
// A zero field is written only for an exact zero.  Long double holds the
// whole range of the field, 10^-1005 included.
long double halfUnit(const ExpField& f) {
    if (f.digits == 0) return 0;
    return 0.5L * std::pow(10.0L, f.exponent - 6);
}

bool isFinite(const ExpField& f) { return f.kind == ExpField::Kind::finite; }

// The field's value with its own digits, beyond the double range too.
long double valueOf(const ExpField& f) {
    const long double magnitude = f.digits * std::pow(10.0L, f.exponent - 6);
    return f.negative ? -magnitude : magnitude;
}

}  // namespace

bool gapMatchesLevels(const ExpField& gap, const ExpField& w1, const ExpField& w3) {
    if (!isFinite(w1) || !isFinite(w3)) {
        // What the double difference of the levels gives.
        const double expected = w3.value - w1.value;
        if (std::isnan(expected)) return gap.kind == ExpField::Kind::nan;
        return gap.kind
               == (expected > 0 ? ExpField::Kind::plusInfinity : ExpField::Kind::minusInfinity);
    }
    const long double difference = valueOf(w3) - valueOf(w1);
    const long double reach = halfUnit(w1) + halfUnit(w3);
    if (gap.kind == ExpField::Kind::nan) return false;
    if (!isFinite(gap)) {
        // Finite levels whose difference may pass the largest double.
        const long double edge =
            gap.kind == ExpField::Kind::plusInfinity ? difference + reach : -(difference - reach);
        return edge >= static_cast<long double>(DBL_MAX);
    }
    // The rounding of the long double sums themselves, relative.
    const long double slack = 1e-15L * std::fabs(difference);
    return std::fabs(valueOf(gap) - difference) <= reach + halfUnit(gap) + slack;
}

}  // namespace vandrolik
