#include "magnetism/zero_field_susceptibility.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "magnetism/magnetism_constants.h"

namespace vandrolik {

namespace {

// The smallest x = (E_k - E_n) / k_B T at which a pair's term is formed from
// the Boltzmann factors themselves, p_n - p_k, rather than from expm1: the
// difference of two factors, each within half an ulp, is then within
// 2 / (1 - e^-x) < 66 ulps of the term.
constexpr double separatedX = 1.0 / 32.0;

// The weights along x, y and z.
struct Weights {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A pair of levels n < k that the moment links, near enough in energy that
// its term is formed on its own at every temperature.
struct ClosePair {
    int n;
    int k;
    double gap;  // E_k - E_n >= 0
    Weights w;   // moment2(n, k) + moment2(k, n)
};

// The sum over n, k of moment2(n, k) p_n f(x_nk), split into parts that cost
// little at each temperature:
//
//  - pairs within one level (E_n = E_k, f = 1) and pairs far apart (E_k -
//    E_n at least separatedX k_B T at the highest temperature, so at every
//    one): their terms are p_n w and p_n w (1 - e^-x) / x = k_B T w (p_n -
//    p_k) / (E_k - E_n), linear in the factors, gathered per level into
//    p_n (level[n] + k_B T spread[n]);
//  - the close pairs in between, each with -expm1(-x) / x, exact to rounding
//    however small x is (the limit f(0) = 1 is reached continuously).
struct GatheredSum {
    std::array<Weights, pairStates> level{};
    std::array<Weights, pairStates> spread{};
    std::vector<ClosePair> close;
};

GatheredSum gather(const ZeroFieldLevels& levels, double highestT) {
    GatheredSum s;
    const double farGap = separatedX * (boltzmannInWavenumbers * highestT);
    const auto at = [](int row, int column) {
        return static_cast<std::size_t>(row) * pairStates + static_cast<std::size_t>(column);
    };
    for (int n = 0; n < pairStates; ++n) {
        for (int k = n; k < pairStates; ++k) {
            Weights w;
            double* out[3] = {&w.x, &w.y, &w.z};
            for (std::size_t a = 0; a < 3; ++a) {
                const auto& m = levels.moment2[a];
                *out[a] = n == k ? m[at(n, k)] : m[at(n, k)] + m[at(k, n)];
            }
            if (w.x == 0.0 && w.y == 0.0 && w.z == 0.0) continue;
            const double gap = levels.energy[static_cast<std::size_t>(k)]
                               - levels.energy[static_cast<std::size_t>(n)];
            Weights& level = s.level[static_cast<std::size_t>(n)];
            if (gap == 0.0) {
                level.x += w.x;
                level.y += w.y;
                level.z += w.z;
            } else if (gap >= farGap) {
                Weights& from = s.spread[static_cast<std::size_t>(n)];
                Weights& to = s.spread[static_cast<std::size_t>(k)];
                from.x += w.x / gap;
                from.y += w.y / gap;
                from.z += w.z / gap;
                to.x -= w.x / gap;
                to.y -= w.y / gap;
                to.z -= w.z / gap;
            } else {
                s.close.push_back({n, k, gap, w});
            }
        }
    }
    return s;
}

AxisValues susceptibilityAt(const ZeroFieldLevels& levels, const GatheredSum& s, double T) {
    const double kT = boltzmannInWavenumbers * T;
    double p[pairStates];
    double Z = 0.0;
    for (std::size_t j = 0; j < pairStates; ++j) {
        p[j] = std::exp(-levels.energy[j] / kT);
        Z += p[j];
    }
    double sx = 0.0;
    double sy = 0.0;
    double sz = 0.0;
    for (std::size_t j = 0; j < pairStates; ++j) {
        sx += p[j] * (s.level[j].x + kT * s.spread[j].x);
        sy += p[j] * (s.level[j].y + kT * s.spread[j].y);
        sz += p[j] * (s.level[j].z + kT * s.spread[j].z);
    }
    for (const ClosePair& q : s.close) {
        const double x = q.gap / kT;
        const double term = p[q.n] * (-std::expm1(-x) / x);
        sx += q.w.x * term;
        sy += q.w.y * term;
        sz += q.w.z * term;
    }
    const double scale = curieFactor / (T * Z);
    return {sx * scale, sy * scale, sz * scale};
}

}  // namespace

AxisValues zeroFieldSusceptibility(const ZeroFieldLevels& levels, double T) {
    return susceptibilityAt(levels, gather(levels, T), T);
}

void zeroFieldSusceptibility(const ZeroFieldLevels& levels, std::span<const double> T,
                             std::span<AxisValues> chi) {
    if (T.empty()) return;
    const GatheredSum s = gather(levels, *std::max_element(T.begin(), T.end()));
    for (std::size_t i = 0; i < T.size(); ++i) chi[i] = susceptibilityAt(levels, s, T[i]);
}

}  // namespace vandrolik
