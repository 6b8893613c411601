#include "magnetism/zero_field_susceptibility.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "magnetism/magnetism_constants.h"

namespace vandrolik {

namespace {

// A pair of levels n <= k that the moment links, with the weights
// moment2(n, k) + moment2(k, n) (n < k) or moment2(n, n) (n = k) along x, y
// and z.
struct LinkedPair {
    int n;
    int k;
    double wx;
    double wy;
    double wz;
};

std::vector<LinkedPair> linkedPairs(const ZeroFieldLevels& levels) {
    std::vector<LinkedPair> pairs;
    for (int n = 0; n < pairStates; ++n) {
        for (int k = n; k < pairStates; ++k) {
            double w[3];
            for (int a = 0; a < 3; ++a) {
                const auto& m = levels.moment2[static_cast<std::size_t>(a)];
                const auto at = [](int row, int column) {
                    return static_cast<std::size_t>(row) * pairStates
                           + static_cast<std::size_t>(column);
                };
                const double nk = m[at(n, k)];
                const double kn = m[at(k, n)];
                w[a] = n == k ? nk : nk + kn;
            }
            if (w[0] != 0.0 || w[1] != 0.0 || w[2] != 0.0)
                pairs.push_back({n, k, w[0], w[1], w[2]});
        }
    }
    return pairs;
}

// f(x) = (1 - exp(-x)) / x for x >= 0, f(0) = 1.  Below x = 1/2 from expm1,
// exact to rounding however small x is; above it from the Boltzmann factors
// themselves, 1 - p_k / p_n, whose difference then loses at most two bits.
AxisValues susceptibilityAt(const ZeroFieldLevels& levels, const std::vector<LinkedPair>& pairs,
                            double T) {
    const double kT = boltzmannInWavenumbers * T;
    double p[pairStates];
    double Z = 0.0;
    for (int j = 0; j < pairStates; ++j) {
        p[j] = std::exp(-levels.energy[static_cast<std::size_t>(j)] / kT);
        Z += p[j];
    }
    double sx = 0.0;
    double sy = 0.0;
    double sz = 0.0;
    for (const LinkedPair& q : pairs) {
        double term = p[q.n];
        if (q.k != q.n) {
            const double gap = levels.energy[static_cast<std::size_t>(q.k)]
                               - levels.energy[static_cast<std::size_t>(q.n)];
            const double x = gap / kT;
            if (x == 0.0) {
                // term stays p_n
            } else if (x < 0.5) {
                term = p[q.n] * (-std::expm1(-x) / x);
            } else {
                term = (p[q.n] - p[q.k]) * (kT / gap);
            }
        }
        sx += q.wx * term;
        sy += q.wy * term;
        sz += q.wz * term;
    }
    const double scale = curieFactor / (T * Z);
    return {sx * scale, sy * scale, sz * scale};
}

}  // namespace

AxisValues zeroFieldSusceptibility(const ZeroFieldLevels& levels, double T) {
    return susceptibilityAt(levels, linkedPairs(levels), T);
}

void zeroFieldSusceptibility(const ZeroFieldLevels& levels, std::span<const double> T,
                             std::span<AxisValues> chi) {
    const std::vector<LinkedPair> pairs = linkedPairs(levels);
    for (std::size_t i = 0; i < T.size(); ++i) chi[i] = susceptibilityAt(levels, pairs, T[i]);
}

}  // namespace vandrolik
