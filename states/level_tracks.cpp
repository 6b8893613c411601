#include "states/level_tracks.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>

#include "states/spin_in_span.h"

namespace vandrolik {

namespace {

constexpr std::size_t n16 = productStateCount;
constexpr auto sectorCount = static_cast<std::size_t>(Sector::count);

using Complex = std::complex<double>;

// Energies this close, relative to the largest magnitude of the point, are
// taken as one degenerate group: the table shows six significant digits.
constexpr double sameEnergy = 1e-5;

// Two energies of pairs of the ions' own levels that are one: sums of the
// same single-ion levels, computed from the two ions' matrices apart.
constexpr double sameModelEnergy = 1e-12;

// Groups of levels of equal energy: group[j] is the first level of the group
// of level j.
std::array<std::size_t, n16> degenerateGroups(const std::array<ExpField, n16>& energies) {
    double scale = 0;
    for (const ExpField& e : energies) scale = std::max(scale, std::fabs(e.value));
    std::array<std::size_t, n16> first{};
    for (std::size_t j = 1; j < n16; ++j) {
        const bool same = energies[j].value - energies[j - 1].value <= sameEnergy * scale;
        first[j] = same ? first[j - 1] : j;
    }
    return first;
}

// Whether the table shows the levels begin..end - 1 with one and the same
// energy field: then nothing but their vectors, which the solver mixes as
// it likes, tells them apart, and the rows are handed out in a fixed order.
bool sameFields(const std::array<ExpField, n16>& energies, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin + 1; i < end; ++i) {
        const ExpField& a = energies[begin];
        const ExpField& b = energies[i];
        if (a.kind != b.kind || a.negative != b.negative || a.digits != b.digits
            || a.exponent != b.exponent)
            return false;
    }
    return true;
}

// Calls visit(begin, end) for each group of levels [begin, end).
template <typename Visit>
void forEachGroup(const std::array<std::size_t, n16>& group, Visit visit) {
    for (std::size_t j = 0; j < n16;) {
        std::size_t end = j + 1;
        while (end < n16 && group[end] == j) ++end;
        visit(j, end);
        j = end;
    }
}

using SectorWeights = std::array<double, sectorCount>;

// The sector of the scheme that holds each fine sector.
using SectorMap = std::array<int, FineSector::count>;
SectorMap sectorMap(const SymmetryScheme& scheme) {
    SectorMap map{};
    for (int s = 0; s < FineSector::count; ++s)
        map[static_cast<std::size_t>(s)] = sectorOf(FineSector::fromIndex(s), scheme).index();
    return map;
}

void addSectorWeights(const LevelState& state, const SectorMap& map, SectorWeights& w) {
    for (std::size_t s = 0; s < map.size(); ++s)
        w[static_cast<std::size_t>(map[s])] += state.sectors[s];
}

// The nearest whole number to a sum of weights: one rounding instruction,
// without a call of the mathematical library.
inline double wholeNumber(double n) { return std::nearbyint(n); }

ComplexVector vectorOf(const SweepPoint& point, std::size_t j) {
    ComplexVector z{};
    for (std::size_t k = 0; k < n16; ++k) z[k] = Complex(point.re[j][k], point.im[j][k]);
    return z;
}

// The state of a vector made from the group's table vectors, taken as
// known as well as the least well known of them.
LevelState describeMade(const ComplexVector& v, double squaredHalfUnits) {
    ProductVector re{};
    ProductVector im{};
    for (std::size_t k = 0; k < n16; ++k) {
        re[k] = v[k].real();
        im[k] = v[k].imag();
    }
    return describeLevel(re, im, squaredHalfUnits);
}

double groupHalfUnits(const SweepPoint& point, std::size_t begin, std::size_t end) {
    double h = 0;
    for (std::size_t i = begin; i < end; ++i) h = std::max(h, point.squaredHalfUnits[i]);
    return h;
}

// The part of z in a sector of the scheme: on each M the parts even and odd
// under exchange, (z_k +- z_k') / 2, where their fine sector lies in it.
ComplexVector inSector(const ComplexVector& z, int sector, const SymmetryScheme& scheme) {
    ComplexVector p{};
    for (int k = 1; k <= productStateCount; ++k) {
        const int M = totalMOf(k);
        const auto i = static_cast<std::size_t>(k - 1);
        const auto x = static_cast<std::size_t>(exchangedIndex(k) - 1);
        for (const bool odd : {false, true}) {
            if (sectorOf(FineSector{M, odd}, scheme).index() != sector) continue;
            p[i] += 0.5 * (odd ? z[i] - z[x] : z[i] + z[x]);
        }
    }
    return p;
}

// The sector of each level under the scheme: within a group the counts of
// the sectors (the summed weights) are handed out, largest weight first.
std::array<int, n16> assignSectors(const SectorMap& map, const std::array<LevelState, n16>& states,
                                   const std::array<std::size_t, n16>& group,
                                   const std::array<ExpField, n16>& energies) {
    std::array<int, n16> sector{};
    std::array<SectorWeights, n16> w;
    forEachGroup(group, [&](std::size_t begin, std::size_t end) {
        if (end - begin == 1) {
            // A lone level: the sector of its largest weight.
            const auto& fine = states[begin].sectors;
            const auto largest = std::max_element(fine.begin(), fine.end()) - fine.begin();
            sector[begin] = map[static_cast<std::size_t>(largest)];
            return;
        }
        SectorWeights count{};
        for (std::size_t i = begin; i < end; ++i) {
            w[i].fill(0);
            addSectorWeights(states[i], map, w[i]);
            for (std::size_t key = 0; key < sectorCount; ++key) count[key] += w[i][key];
        }
        for (double& c : count) c = wholeNumber(c);
        std::array<bool, n16> done{};
        for (std::size_t left = end - begin; left > 0; --left) {
            std::size_t bestLevel = begin;
            std::size_t bestKey = 0;
            double best = -1;
            for (std::size_t i = begin; i < end; ++i) {
                if (done[i]) continue;
                for (std::size_t key = 0; key < sectorCount; ++key) {
                    if (count[key] >= 1 && w[i][key] > best) {
                        best = w[i][key];
                        bestLevel = i;
                        bestKey = key;
                    }
                }
            }
            done[bestLevel] = true;
            count[bestKey] -= 1;
            sector[bestLevel] = static_cast<int>(bestKey);
        }
        if (sameFields(energies, begin, end)) {
            std::sort(sector.begin() + static_cast<std::ptrdiff_t>(begin),
                      sector.begin() + static_cast<std::ptrdiff_t>(end));
        }
    });
    return sector;
}

// v made orthogonal to the first count vectors of made and normalised;
// false where nothing of it is left outside their span.
bool orthonormalised(ComplexVector& v, const std::array<ComplexVector, n16>& made,
                     std::size_t count) {
    for (std::size_t m = 0; m < count; ++m) {
        const Complex c = inner(made[m], v);
        for (std::size_t k = 0; k < n16; ++k) v[k] -= c * made[m][k];
    }
    const double norm = squaredNorm(v);
    if (!(norm > sameEnergy)) return false;
    for (Complex& c : v) c /= std::sqrt(norm);
    return true;
}

// Within each degenerate group, the state of each level in the basis
// adapted to the scheme: for each sector, the parts of the group's vectors
// in it, the largest first, made orthogonal to each other; within their
// span the eigenstates of what is left of S^2, given to the group's levels
// of that sector in their order, lowest <S^2> first.  Which mixture of the
// group the solver returned does not matter.
void adaptToSectors(const SweepPoint& point, const SymmetryScheme& scheme,
                    const std::array<std::size_t, n16>& group, const std::array<int, n16>& sector,
                    std::array<LevelState, n16>& states) {
    forEachGroup(group, [&](std::size_t begin, std::size_t end) {
        if (end - begin < 2) return;
        const double halfUnits = groupHalfUnits(point, begin, end);
        std::array<bool, n16> done{};
        for (std::size_t i = begin; i < end; ++i) {
            if (done[i]) continue;
            // The levels of the sector of level i, and the parts of the
            // group in that sector, largest first.
            std::array<std::size_t, n16> levels{};
            std::size_t levelCount = 0;
            for (std::size_t l = i; l < end; ++l) {
                if (sector[l] != sector[i]) continue;
                done[l] = true;
                levels[levelCount++] = l;
            }
            std::array<ComplexVector, n16> parts{};
            std::array<std::size_t, n16> order{};
            std::size_t count = 0;
            for (std::size_t o = begin; o < end; ++o) {
                parts[o] = inSector(vectorOf(point, o), sector[i], scheme);
                order[count++] = o;
            }
            std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count),
                             [&](std::size_t a, std::size_t b) {
                                 return squaredNorm(parts[a]) > squaredNorm(parts[b]);
                             });
            // As many of them as the sector has levels, each part that is
            // not in the span of those made.
            std::array<ComplexVector, n16> made{};
            std::size_t madeCount = 0;
            for (std::size_t next = 0; next < count && madeCount < levelCount; ++next) {
                ComplexVector v = parts[order[next]];
                if (orthonormalised(v, made, madeCount)) made[madeCount++] = v;
            }
            spinEigenstatesInSpan(std::span<ComplexVector>(made.data(), madeCount));
            for (std::size_t m = 0; m < madeCount; ++m) {
                states[levels[m]] = describeMade(made[m], halfUnits);
            }
        }
    });
}

// Levels j < l of one group and one sector at J = 0 that are of one
// unordered pair of the ions' levels, by their energies (ions with different
// terms name their levels differently, but where both have the same levels
// (a, b) and (b, a) have the same two energies): the eigenstates of S^2 in
// the span of their states made, the lower <S^2> to j.
void spinStatesOfOnePair(const std::array<IonPairState, n16>& pairs,
                         const std::array<int, n16>& pairOf,
                         const std::array<int, n16>& sectorOfLevel, std::size_t begin,
                         std::size_t end, double halfUnits,
                         const std::array<ComplexVector, n16>& made,
                         std::array<LevelState, n16>& states) {
    const auto same = [](double u, double v) {
        return std::fabs(u - v) <= sameModelEnergy * (1 + std::fabs(u));
    };
    const auto onePair = [&](std::size_t j, std::size_t l) {
        const auto& x = pairs[static_cast<std::size_t>(pairOf[j])].ionEnergy;
        const auto& y = pairs[static_cast<std::size_t>(pairOf[l])].ionEnergy;
        return (same(x[0], y[0]) && same(x[1], y[1])) || (same(x[0], y[1]) && same(x[1], y[0]));
    };
    for (std::size_t j = begin; j + 1 < end; ++j) {
        for (std::size_t l = j + 1; l < end; ++l) {
            if (!onePair(j, l) || sectorOfLevel[l] != sectorOfLevel[j]) continue;
            std::array<ComplexVector, n16> span{made[j]};
            span[1] = made[l];
            if (!orthonormalised(span[1], span, 1)) continue;
            spinEigenstatesInSpan(std::span<ComplexVector>(span.data(), 2));
            states[j] = describeMade(span[0], halfUnits);
            states[l] = describeMade(span[1], halfUnits);
        }
    }
}

bool allFinite(const std::array<ExpField, n16>& energies) {
    return std::all_of(energies.begin(), energies.end(),
                       [](const ExpField& e) { return std::isfinite(e.value); });
}

}  // namespace

TrackRules trackRules(const RecoveredParameters& p) {
    TrackRules rules;
    if (!p.determined) {
        // No point says anything: nothing is taken as broken.
        rules.scheme = {true, true, false};
        return rules;
    }
    if (!p.fits) return rules;
    rules.scheme.byM = p.r1 == 0 && p.r2 == 0;
    rules.scheme.byP12 = p.r1 == p.r2;
    rules.scheme.byU = !rules.scheme.byM && p.r2 == -p.r1;
    rules.ionLevels = p.J == 0;
    rules.r1 = p.r1;
    rules.r2 = p.r2;
    return rules;
}

LevelTracks::LevelTracks(const TrackRules& rules, const HamiltonianTerms& terms)
    : rules_(rules), sectorMap_(sectorMap(rules.scheme)) {
    if (rules_.ionLevels) ions_ = std::make_unique<IonPairLevels>(terms, rules_.r1, rules_.r2);
}

LevelTrackIds LevelTracks::predicted(double D1) const {
    std::array<double, n16> guess{};
    for (std::size_t t = 0; t < n16; ++t) {
        guess[t] = trackEnergy_[t] + (trackSlope_[t] * (D1 - trackD1_[t]));
    }
    std::array<int, n16> order{};
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return guess[static_cast<std::size_t>(a - 1)] < guess[static_cast<std::size_t>(b - 1)];
    });
    return order;
}

void LevelTracks::remember(double D1, const std::array<double, n16>& energies,
                           const LevelTrackIds& tracks) {
    for (std::size_t j = 0; j < n16; ++j) {
        if (!std::isfinite(energies[j])) continue;
        const auto t = static_cast<std::size_t>(tracks[j] - 1);
        if (trackSeen_[t] && D1 != trackD1_[t]) {
            trackSlope_[t] = (energies[j] - trackEnergy_[t]) / (D1 - trackD1_[t]);
        }
        trackEnergy_[t] = energies[j];
        trackD1_[t] = D1;
        trackSeen_[t] = true;
    }
}

bool LevelTracks::bySectors(const SweepPoint& point, std::array<LevelState, n16>& states,
                            std::array<int, n16>& sectors, LevelTrackIds& tracks) const {
    const auto group = degenerateGroups(point.energies);
    sectors = assignSectors(sectorMap_, states, group, point.energies);
    adaptToSectors(point, rules_.scheme, group, sectors, states);
    if (!started_) {
        std::iota(tracks.begin(), tracks.end(), 1);
        return true;
    }
    if (!lastKnown_) return false;
    // The r-th level of each sector continues the r-th of that sector at the
    // last point with vectors.
    std::array<std::array<int, n16>, sectorCount> before{};
    std::array<std::size_t, sectorCount> countBefore{};
    for (std::size_t j = 0; j < n16; ++j) {
        const auto key = static_cast<std::size_t>(lastSectors_[j]);
        before[key][countBefore[key]++] = lastTracks_[j];
    }
    std::array<std::size_t, sectorCount> used{};
    for (std::size_t j = 0; j < n16; ++j) {
        const auto key = static_cast<std::size_t>(sectors[j]);
        if (used[key] >= countBefore[key]) return false;
        tracks[j] = before[key][used[key]++];
    }
    return true;
}

bool LevelTracks::byIonLevels(const SweepPoint& point, std::array<LevelState, n16>& states,
                              LevelTrackIds& tracks) {
    const auto& pairs = ions_->at(point.D1.value);
    // The weight of each level in each (a, b), and the level of each (a, b)
    // handed out largest weight first.
    std::array<std::array<double, n16>, n16> weight{};
    std::array<std::array<Complex, n16>, n16> overlap{};
    for (std::size_t j = 0; j < n16; ++j) {
        const ComplexVector z = vectorOf(point, j);
        const double norm = squaredNorm(z);
        for (std::size_t c = 0; c < n16; ++c) {
            const IonPairState& s = pairs[c];
            double re = 0;
            double im = 0;
            for (int t = 0; t < s.count; ++t) {
                const auto k = static_cast<std::size_t>(s.index[static_cast<std::size_t>(t)]);
                re += s.coefficient[static_cast<std::size_t>(t)] * z[k].real();
                im += s.coefficient[static_cast<std::size_t>(t)] * z[k].imag();
            }
            overlap[j][c] = Complex(re, -im) / norm;  // <z|s> / <z|z>
            weight[j][c] = ((re * re) + (im * im)) / norm;
        }
    }
    std::array<int, n16> pairOf{};
    std::array<bool, n16> levelDone{};
    std::array<bool, n16> pairDone{};
    for (std::size_t left = n16; left > 0; --left) {
        std::size_t bj = 0;
        std::size_t bc = 0;
        double best = -1;
        for (std::size_t j = 0; j < n16; ++j) {
            if (levelDone[j]) continue;
            for (std::size_t c = 0; c < n16; ++c) {
                if (!pairDone[c] && weight[j][c] > best) {
                    best = weight[j][c];
                    bj = j;
                    bc = c;
                }
            }
        }
        levelDone[bj] = pairDone[bc] = true;
        pairOf[bj] = static_cast<int>(bc);
    }
    // In a degenerate group each level takes the group's part of its (a, b):
    // sum over the group of z_i <z_i|s> / <z_i|z_i>.  The group's pairs go to
    // its rows in the order of their energies (the rows' order), and pairs
    // of one energy, (a, b) and (b, a) of ions with the same levels, in the
    // order of their indices, whatever mixture the solver returned.  Levels
    // of one unordered pair {a, b} and one sector that are still together
    // (where both ions have the same levels but the sweep keeps no exchange
    // symmetry, as at D1 = 0) take the eigenstates of S^2 in their span.
    const auto group = degenerateGroups(point.energies);
    forEachGroup(group, [&](std::size_t begin, std::size_t end) {
        if (end - begin < 2) return;
        std::sort(pairOf.begin() + static_cast<std::ptrdiff_t>(begin),
                  pairOf.begin() + static_cast<std::ptrdiff_t>(end), [&](int a, int b) {
                      const double ea = pairs[static_cast<std::size_t>(a)].energy;
                      const double eb = pairs[static_cast<std::size_t>(b)].energy;
                      const double tie = sameModelEnergy * (1 + std::fabs(ea));
                      return std::fabs(ea - eb) > tie ? ea < eb : a < b;
                  });
        const double halfUnits = groupHalfUnits(point, begin, end);
        std::array<ComplexVector, n16> made{};
        std::array<int, n16> sectorOfLevel{};
        for (std::size_t j = begin; j < end; ++j) {
            const auto c = static_cast<std::size_t>(pairOf[j]);
            ComplexVector& v = made[j];
            for (std::size_t i = begin; i < end; ++i) {
                const ComplexVector z = vectorOf(point, i);
                for (std::size_t k = 0; k < n16; ++k) v[k] += z[k] * overlap[i][c];
            }
            const double norm = squaredNorm(v);
            if (!(norm > 0)) continue;
            for (Complex& x : v) x /= std::sqrt(norm);
            states[j] = describeMade(v, halfUnits);
            const auto& fine = states[j].sectors;
            const auto largest = std::max_element(fine.begin(), fine.end()) - fine.begin();
            sectorOfLevel[j] = sectorMap_[static_cast<std::size_t>(largest)];
        }
        spinStatesOfOnePair(pairs, pairOf, sectorOfLevel, begin, end, halfUnits, made, states);
    });
    const bool known = pairTracks_[0] != 0;
    if (!known) {
        tracks = started_ ? predicted(point.D1.value) : LevelTrackIds{};
        if (!started_) std::iota(tracks.begin(), tracks.end(), 1);
        for (std::size_t j = 0; j < n16; ++j) {
            pairTracks_[static_cast<std::size_t>(pairOf[j])] = tracks[j];
        }
    }
    for (std::size_t j = 0; j < n16; ++j) {
        tracks[j] = pairTracks_[static_cast<std::size_t>(pairOf[j])];
    }
    return true;
}

LevelTrackIds LevelTracks::next(const SweepPoint& point, std::array<LevelState, n16>& states) {
    LevelTrackIds tracks{};
    const bool finite = allFinite(point.energies);
    if (!started_ && !finite) return tracks;
    const bool vectors =
        std::all_of(states.begin(), states.end(), [](const LevelState& s) { return s.known; });

    std::array<int, n16> sectors{};
    bool placed = false;
    if (vectors && finite) {
        placed =
            ions_ ? byIonLevels(point, states, tracks) : bySectors(point, states, sectors, tracks);
    }
    if (!placed) tracks = started_ ? predicted(point.D1.value) : LevelTrackIds{};
    if (!started_) {
        if (!placed) std::iota(tracks.begin(), tracks.end(), 1);
        started_ = true;
    }
    if (vectors && finite) {
        lastKnown_ = true;
        lastTracks_ = tracks;
        lastSectors_ = sectors;
    }
    std::array<double, n16> energies{};
    for (std::size_t j = 0; j < n16; ++j) energies[j] = point.energies[j].value;
    remember(point.D1.value, energies, tracks);
    return tracks;
}

}  // namespace vandrolik
