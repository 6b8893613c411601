#include "states/ion_levels.h"

#include <algorithm>
#include <cmath>

#include "states/symmetry_sector.h"

namespace vandrolik {

namespace {

constexpr std::size_t levels = ionLevelCount;

// The two blocks of one ion, by the index q = 3/2 - m of its states.
constexpr std::array<std::array<std::size_t, 2>, 2> blocks = {{{0, 2}, {1, 3}}};

// Product state of the states q1 of ion 1 and q2 of ion 2.
constexpr std::size_t productOf(std::size_t q1, std::size_t q2) { return (levels * q1) + q2; }

// The levels of one ion at one point: energy and vector of each.
struct IonSolution {
    std::array<double, levels> energy{};
    std::array<std::array<double, levels>, levels> vector{};
};

template <typename Matrix>
Matrix partialTrace(const RealMatrix& m, int ion) {
    Matrix t{};
    for (std::size_t q = 0; q < levels; ++q) {
        for (std::size_t p = 0; p < levels; ++p) {
            double sum = 0;
            for (std::size_t o = 0; o < levels; ++o) {
                sum += ion == 0 ? m[productOf(q, o)][productOf(p, o)]
                                : m[productOf(o, q)][productOf(o, p)];
            }
            t[q][p] = sum / static_cast<double>(levels);
        }
    }
    return t;
}

// The parts of v even (plus) or odd under an exchange of the ions that
// keeps every product state's M: P12 itself, or U = (-i)^M P12, whose sign
// on a fine sector uSignPlus gives.  (z_k +- z_k') / 2 at k, normalised.
ProductVector exchangePart(const ProductVector& v, bool plus, bool byU) {
    ProductVector part{};
    double norm = 0;
    for (int k = 1; k <= productStateCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const auto x = static_cast<std::size_t>(exchangedIndex(k) - 1);
        const bool odd = byU ? uSignPlus(totalMOf(k), false) != plus : !plus;
        part[i] = 0.5 * (odd ? v[i] - v[x] : v[i] + v[x]);
        norm += part[i] * part[i];
    }
    if (norm > 0) {
        for (double& c : part) c /= std::sqrt(norm);
    }
    return part;
}

}  // namespace

IonPairLevels::IonPairLevels(const HamiltonianTerms& terms, double r1, double r2)
    : equivalent_(r1 == r2), opposite_(r1 != 0 && r2 == -r1) {
    using Matrix = std::array<std::array<double, levels>, levels>;
    for (int ion = 0; ion < 2; ++ion) {
        Ion& i = ions_[static_cast<std::size_t>(ion)];
        i.field = partialTrace<Matrix>(terms.field, ion);
        const Matrix axial = partialTrace<Matrix>(terms.axial, ion);
        const Matrix rhombic1 = partialTrace<Matrix>(terms.rhombic1, ion);
        const Matrix rhombic2 = partialTrace<Matrix>(terms.rhombic2, ion);
        for (std::size_t q = 0; q < levels; ++q) {
            for (std::size_t p = 0; p < levels; ++p) {
                i.perD1[q][p] = axial[q][p] + (r1 * rhombic1[q][p]) + (r2 * rhombic2[q][p]);
            }
        }
        i.rhombic = (ion == 0 ? r1 : r2) != 0;
    }
}

ProductVector IonPairLevels::pairStates(const ProductVector& v, bool plus) const {
    return exchangePart(v, plus, opposite_);
}

const std::array<IonPairState, productStateCount>& IonPairLevels::at(double D1) {
    std::array<IonSolution, 2> solved{};
    for (std::size_t ion = 0; ion < 2; ++ion) {
        const Ion& i = ions_[ion];
        IonSolution& s = solved[ion];
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const std::size_t u = blocks[b][0];
            const std::size_t v = blocks[b][1];
            const double a = i.field[u][u] + (D1 * i.perD1[u][u]);
            const double d = i.field[v][v] + (D1 * i.perD1[v][v]);
            const double c = i.field[u][v] + (D1 * i.perD1[u][v]);
            if (!i.rhombic) {
                // No coupling: the states of definite m are the levels.
                s.energy[u] = a;
                s.energy[v] = d;
                s.vector[u][u] = 1;
                s.vector[v][v] = 1;
                continue;
            }
            // The 2 x 2 block [[a, c], [c, d]]: the upper level is
            // (cos f, sin f) with tan 2f = 2c / (a - d), the lower one
            // (-sin f, cos f).
            const double f = 0.5 * std::atan2(2 * c, a - d);
            const double mean = 0.5 * (a + d);
            const double half = std::hypot(0.5 * (a - d), c);
            const std::size_t lower = 2 * b;
            const std::size_t upper = lower + 1;
            s.energy[lower] = mean - half;
            s.energy[upper] = mean + half;
            s.vector[lower][u] = -std::sin(f);
            s.vector[lower][v] = std::cos(f);
            s.vector[upper][u] = std::cos(f);
            s.vector[upper][v] = std::sin(f);
        }
    }
    for (std::size_t a = 0; a < levels; ++a) {
        for (std::size_t b = 0; b < levels; ++b) {
            IonPairState& state = states_[productOf(a, b)];
            state = IonPairState{};
            state.ionEnergy = {solved[0].energy[a], solved[1].energy[b]};
            state.energy = state.ionEnergy[0] + state.ionEnergy[1];
            // |ab> on the product states; for a pair of a level and another
            // of the same energies (a, b) and (b, a) are degenerate, and the
            // pair of states is made from the one with a < b.
            const bool paired = (equivalent_ || opposite_) && a != b;
            const std::size_t one = paired ? std::min(a, b) : a;
            const std::size_t two = paired ? std::max(a, b) : b;
            ProductVector v{};
            for (std::size_t q1 = 0; q1 < levels; ++q1) {
                for (std::size_t q2 = 0; q2 < levels; ++q2) {
                    v[productOf(q1, q2)] = solved[0].vector[one][q1] * solved[1].vector[two][q2];
                }
            }
            if (paired) v = pairStates(v, a < b);
            for (std::size_t k = 0; k < productStateCount; ++k) {
                if (v[k] == 0) continue;
                const auto n = static_cast<std::size_t>(state.count++);
                state.index[n] = static_cast<int>(k);
                state.coefficient[n] = v[k];
            }
        }
    }
    return states_;
}

}  // namespace vandrolik
