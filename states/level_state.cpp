#include "states/level_state.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "states/coupled_basis.h"
#include "tables/six_significant_digits.h"

namespace vandrolik {

namespace {

// Two weights closer than this count as equal: the components carry six
// significant digits.
constexpr double equalWeights = 1e-6;

// Largest magnitudes of the operators whose expectation values are taken:
// M and M^2 (|M| <= 3), S^2 (S <= 3) and the projectors and P12 (1).
constexpr double largestM = highestM;
constexpr double largestM2 = highestM * highestM;
constexpr double largestS2 = highestM * (highestM + 1);
constexpr double unitNorm = 1;

// The rounding of sums over sixteen components, relative to the operator.
constexpr double sumRounding = 1e-15;

inline std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

// sqrt(s(s + 1) - m(m + 1)) for s = 3/2 and 2m = twiceM: the factor of S+
// from m to m + 1 (zero from m = 3/2).  Exact squares 3, 4, 3, 0.
double raisingFactor(int twiceM) {
    switch (twiceM) {
        case -3:
            return std::sqrt(3.0);
        case -1:
            return 2.0;
        case 1:
            return std::sqrt(3.0);
        default:
            return 0.0;
    }
}

// <psi| S^2 |psi> in the product basis, with
//   S^2 = S1^2 + S2^2 + 2 S1z S2z + S1+ S2- + S1- S2+,
// S1^2 = S2^2 = 15/4: the diagonal 15/2 + 2 m1 m2 and the flip-flop terms
// between |m1, m2> and |m1 + 1, m2 - 1>, both ways.
double squaredSpin(const ProductVector& re, const ProductVector& im) {
    double sum = 0;
    for (int k = 1; k <= productStateCount; ++k) {
        const int a = twiceM1Of(k);
        const int b = twiceM2Of(k);
        const double p = (re[at(k)] * re[at(k)]) + (im[at(k)] * im[at(k)]);
        sum += (7.5 + (0.5 * a * b)) * p;
        if (a == 3 || b == -3) continue;
        // |m1 + 1, m2 - 1> = state l, reached by S1+ S2- with factor
        // a+(m1) a-(m2), and a-(m2) = a+(m2 - 1).
        const int l = productIndex(a + 2, b - 2);
        const double factor = raisingFactor(a) * raisingFactor(b - 2);
        // 2 Re(conj(z_l) z_k) counts the element and its Hermitian mirror.
        sum += 2 * factor * ((re[at(l)] * re[at(k)]) + (im[at(l)] * im[at(k)]));
    }
    return sum;
}

// The coupled states by their non-zero coefficients only: those of the
// product states of their M, at most four.
struct CoupledTerms {
    int S = 0;
    int M = 0;
    std::size_t count = 0;
    std::array<double, 4> coefficient{};
    std::array<std::size_t, 4> index{};
};

const std::array<CoupledTerms, productStateCount>& coupledTerms() {
    static const auto terms = [] {
        std::array<CoupledTerms, productStateCount> all{};
        std::size_t n = 0;
        for (const CoupledState& c : coupledBasis()) {
            CoupledTerms& t = all[n++];
            t.S = c.S;
            t.M = c.M;
            for (int k = 1; k <= productStateCount; ++k) {
                if (c.components[at(k)] == 0) continue;
                t.coefficient[t.count] = c.components[at(k)];
                t.index[t.count] = at(k);
                ++t.count;
            }
        }
        return all;
    }();
    return terms;
}

// The bound on the expectation value <O> = <z|O|z> / <z|z> of a Hermitian
// operator of largest magnitude size: its first-order change is
// 2 Re <dz|(O - <O>) z> / <z|z>, at most 2 |dz| |(O - <O>) z| / <z|z>, and
// |(O - <O>) z|^2 / <z|z> is the variance <O^2> - <O>^2.  |dz| is at most
// the root of the summed squares of the half units; the second-order term
// and the rounding of the sums come on top.
struct Spread {
    double halfUnits;  // sqrt of the summed squared half units, over |z|
    double squared;    // their square

    double of(double size, double variance) const {
        return (2 * halfUnits * std::sqrt(std::fmax(variance, 0.0))) + (size * squared)
               + (sumRounding * size);
    }
};

void describe(const ProductVector& re, const ProductVector& im, double squaredHalfUnits,
              LevelState& state) {
    state = LevelState{};
    double norm = 0;
    double m = 0;
    double m2 = 0;
    std::size_t bestProduct = 0;
    double bestP = -1;
    for (int k = 1; k <= productStateCount; ++k) {
        const std::size_t i = at(k);
        const double p = (re[i] * re[i]) + (im[i] * im[i]);
        const int M = totalMOf(k);
        norm += p;
        m += p * M;
        m2 += p * M * M;
        if (p > bestP + equalWeights) {
            bestP = p;
            bestProduct = i;
        }
        // The parts even and odd under exchange: (z_k +- z_k') / 2 at k and
        // at k', so each k adds a quarter of |z_k +- z_k'|^2.
        const auto x = at(exchangedIndex(k));
        const double sr = re[i] + re[x];
        const double si = im[i] + im[x];
        const double dr = re[i] - re[x];
        const double di = im[i] - im[x];
        state.sectors[static_cast<std::size_t>(FineSector{M, false}.index())] +=
            0.25 * ((sr * sr) + (si * si));
        state.sectors[static_cast<std::size_t>(FineSector{M, true}.index())] +=
            0.25 * ((dr * dr) + (di * di));
    }
    if (!(norm > 0) || !std::isfinite(norm)) {
        state = LevelState{};
        return;
    }
    state.known = true;
    state.M = m / norm;
    state.M2 = m2 / norm;
    double even = 0;
    double odd = 0;
    for (int s = 0; s < FineSector::count; ++s) {
        auto& w = state.sectors[static_cast<std::size_t>(s)];
        w /= norm;
        (FineSector::fromIndex(s).exchangeOdd ? odd : even) += w;
    }
    state.P12 = even - odd;
    state.S2 = squaredSpin(re, im) / norm;
    state.S = (std::sqrt(1 + (4 * state.S2)) - 1) / 2;
    state.twiceM1 = twiceM1Of(static_cast<int>(bestProduct) + 1);
    state.twiceM2 = twiceM2Of(static_cast<int>(bestProduct) + 1);
    state.productWeight = bestP / norm;

    // The coupled states come S from 3 down, M from S down: the first of
    // equal weights is the one of higher S, then higher M.
    state.weight = -1;
    for (const CoupledTerms& c : coupledTerms()) {
        double ar = 0;
        double ai = 0;
        for (std::size_t t = 0; t < c.count; ++t) {
            ar += c.coefficient[t] * re[c.index[t]];
            ai += c.coefficient[t] * im[c.index[t]];
        }
        const double w = ((ar * ar) + (ai * ai)) / norm;
        state.spinWeights[static_cast<std::size_t>(c.S)] += w;
        if (w > state.weight + equalWeights) {
            state.weight = w;
            state.stateS = c.S;
            state.stateM = c.M;
        }
    }

    // The variances: of M from <M^2>, of P12 from P12^2 = 1, of a
    // projector's weight w from w (1 - w); of M^2 and S^2 their bounds
    // (largest - mean)(mean - smallest) for the spectra 0..9 and 0..12.
    const Spread spread{std::sqrt(squaredHalfUnits / norm), squaredHalfUnits / norm};
    auto& r = state.resolution;
    r.M = spread.of(largestM, state.M2 - (state.M * state.M));
    r.M2 = spread.of(largestM2, (largestM2 - state.M2) * state.M2);
    r.P12 = spread.of(unitNorm, 1 - (state.P12 * state.P12));
    r.S2 = spread.of(largestS2, (largestS2 - state.S2) * state.S2);
    r.S = r.S2 / std::sqrt(1 + (4 * state.S2));
    const auto projector = [&](double w) { return spread.of(unitNorm, w * (1 - w)); };
    r.productWeight = projector(state.productWeight);
    r.weight = projector(state.weight);
    for (std::size_t S = 0; S < totalSpins; ++S) r.spinWeights[S] = projector(state.spinWeights[S]);
}

}  // namespace

double fieldHalfUnit(double x) {
    // A field 0.d1..d6 x 10^e holds |x| in [10^(e - 1), 10^e) and its last
    // digit weighs 10^(e - 6).  The binary exponent gives e to within one;
    // one comparison settles it.
    const double magnitude = std::fabs(x);
    const auto biased = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52);
    static const PowersOfTen& powers = powersOfTen();
    // (b * 78913) >> 18 is floor(b log10 2), as in quickSixDigits.
    const int e = ((biased - 1023) * 78913 >> 18) + 1;
    if (magnitude == 0 || biased == 0 || e < -powersOfTenReach + 7 || e > powersOfTenReach - 1) {
        return magnitude * 5e-6;  // zero, or far from every component
    }
    const auto power = [&](int k) {
        const int at = k + powersOfTenReach;
        return powers[static_cast<std::size_t>(at)];
    };
    const int exponent = magnitude >= power(e) ? e + 1 : e;
    return 0.5 * power(exponent - 6);
}

LevelState describeLevel(const ProductVector& re, const ProductVector& im) {
    double squared = 0;
    for (std::size_t k = 0; k < productStateCount; ++k) {
        const double a = fieldHalfUnit(re[k]);
        const double b = fieldHalfUnit(im[k]);
        squared += (a * a) + (b * b);
    }
    LevelState state;
    describe(re, im, squared, state);
    return state;
}

LevelState describeLevel(const ProductVector& re, const ProductVector& im,
                         double squaredHalfUnits) {
    LevelState state;
    describe(re, im, squaredHalfUnits, state);
    return state;
}

void describeLevel(const ProductVector& re, const ProductVector& im, double squaredHalfUnits,
                   LevelState& state) {
    describe(re, im, squaredHalfUnits, state);
}

}  // namespace vandrolik
