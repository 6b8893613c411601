#include "states/level_state.h"

#include <cmath>

#include "states/coupled_basis.h"

namespace vandrolik {

namespace {

// Two weights of coupled states closer than this count as equal: the
// components carry six significant digits.
constexpr double equalWeights = 1e-6;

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
double squaredSpin(const std::array<double, productStateCount>& re,
                   const std::array<double, productStateCount>& im) {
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

}  // namespace

LevelState describeLevel(const std::array<double, productStateCount>& re,
                         const std::array<double, productStateCount>& im) {
    LevelState state;
    double norm = 0;
    double m = 0;
    double m2 = 0;
    for (int k = 1; k <= productStateCount; ++k) {
        const double p = (re[at(k)] * re[at(k)]) + (im[at(k)] * im[at(k)]);
        const int M = totalMOf(k);
        norm += p;
        m += p * M;
        m2 += p * M * M;
        // The parts even and odd under exchange: (z_k +- z_k') / 2 at k and
        // at k', so each k adds a quarter of |z_k +- z_k'|^2.
        const int x = exchangedIndex(k);
        const double sr = re[at(k)] + re[at(x)];
        const double si = im[at(k)] + im[at(x)];
        const double dr = re[at(k)] - re[at(x)];
        const double di = im[at(k)] - im[at(x)];
        state.sectors[static_cast<std::size_t>(sectorOf(M, false))] +=
            0.25 * ((sr * sr) + (si * si));
        state.sectors[static_cast<std::size_t>(sectorOf(M, true))] +=
            0.25 * ((dr * dr) + (di * di));
    }
    if (!(norm > 0) || !std::isfinite(norm)) return LevelState{};
    state.known = true;
    state.M = m / norm;
    state.M2 = m2 / norm;
    double even = 0;
    double odd = 0;
    for (int s = 0; s < sectorCount; ++s) {
        auto& w = state.sectors[static_cast<std::size_t>(s)];
        w /= norm;
        (s % 2 == 0 ? even : odd) += w;
    }
    state.P12 = even - odd;
    state.S2 = squaredSpin(re, im) / norm;
    state.S = (std::sqrt(1 + (4 * state.S2)) - 1) / 2;

    // The coupled states come S from 3 down, M from S down: the first of
    // equal weights is the one of higher S, then higher M.
    state.weight = -1;
    for (const CoupledTerms& c : coupledTerms()) {
        double pr = 0;
        double pi = 0;
        for (std::size_t t = 0; t < c.count; ++t) {
            pr += c.coefficient[t] * re[c.index[t]];
            pi += c.coefficient[t] * im[c.index[t]];
        }
        const double w = ((pr * pr) + (pi * pi)) / norm;
        if (w > state.weight + equalWeights) {
            state.weight = w;
            state.stateS = c.S;
            state.stateM = c.M;
        }
    }
    return state;
}

}  // namespace vandrolik
