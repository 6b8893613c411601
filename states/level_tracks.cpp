#include "states/level_tracks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vandrolik {

namespace {

using Scheme = LevelTracks::Scheme;

constexpr std::size_t n16 = productStateCount;

// Energies this close, relative to the largest magnitude of the point, are
// taken as one degenerate group: the table shows six significant digits.
constexpr double sameEnergy = 1e-5;
// How far the weight of a lone level in its sector may fall short of 1, and
// the summed weights of a group from a whole number, before a symmetry
// counts as broken.  A pure vector leaves only the solver's rounding outside
// its sector (squares of about 1e-16); a group also carries the six-digit
// rounding of its components.
constexpr double loneLeak = 1e-6;
constexpr double groupLeak = 1e-3;

// Candidate schemes from the finest; a scheme may only give way to a later,
// coarser one.
constexpr std::array<Scheme, 6> schemes = {{
    {true, true, true},
    {true, true, false},
    {false, true, true},
    {false, true, false},
    {false, false, true},
    {false, false, false},
}};

bool coarserOrEqual(const Scheme& a, const Scheme& b) {
    return (!a.byM || b.byM) && (!a.byBlock || b.byBlock) && (!a.byExchange || b.byExchange);
}

// Sector of the scheme that holds fine sector s (M, exchange parity).
constexpr int keyCount = 20;
int keyOf(int s, const Scheme& scheme) {
    const int M = (s / 2) - 3;
    const int exchangeOdd = s % 2;
    int part = 9;
    if (scheme.byM) {
        part = M + 3;
    } else if (scheme.byBlock) {
        part = 7 + (M % 2 != 0 ? 1 : 0);
    }
    return (2 * part) + (scheme.byExchange ? exchangeOdd : 0);
}

using KeyWeights = std::array<double, keyCount>;

KeyWeights keyWeights(const LevelState& state, const Scheme& scheme) {
    KeyWeights w{};
    for (int s = 0; s < sectorCount; ++s) {
        w[static_cast<std::size_t>(keyOf(s, scheme))] += state.sectors[static_cast<std::size_t>(s)];
    }
    return w;
}

// Groups of levels of equal energy: group[j] is the first level of the group
// of level j.
std::array<std::size_t, n16> degenerateGroups(const std::array<double, n16>& energies) {
    double scale = 0;
    for (const double e : energies) scale = std::max(scale, std::fabs(e));
    std::array<std::size_t, n16> first{};
    for (std::size_t j = 1; j < n16; ++j) {
        const bool same = energies[j] - energies[j - 1] <= sameEnergy * scale;
        first[j] = same ? first[j - 1] : j;
    }
    return first;
}

// The nearest whole number to a sum of weights: one rounding instruction,
// without a call of the mathematical library.
inline double wholeNumber(double n) { return std::nearbyint(n); }

// Whether every group has a whole number of levels in every sector of the
// scheme.
bool consistent(const Scheme& scheme, const std::array<LevelState, n16>& states,
                const std::array<std::size_t, n16>& group) {
    for (std::size_t j = 0; j < n16;) {
        std::size_t end = j + 1;
        while (end < n16 && group[end] == j) ++end;
        KeyWeights sum{};
        for (std::size_t i = j; i < end; ++i) {
            for (int s = 0; s < sectorCount; ++s) {
                sum[static_cast<std::size_t>(keyOf(s, scheme))] +=
                    states[i].sectors[static_cast<std::size_t>(s)];
            }
        }
        const double leak = end - j == 1 ? loneLeak : groupLeak;
        for (const double n : sum) {
            if (std::fabs(n - wholeNumber(n)) > leak) return false;
        }
        j = end;
    }
    return true;
}

// The finest sector of each level under the scheme: within a group the
// counts of the sectors are handed out, largest weight first.  The sector
// kept for a level is its fine sector of largest weight within the sector
// handed to it, so that a later, coarser scheme finds it again.
std::array<int, n16> assignSectors(const Scheme& scheme, const std::array<LevelState, n16>& states,
                                   const std::array<std::size_t, n16>& group) {
    std::array<int, n16> sector{};
    for (std::size_t j = 0; j < n16;) {
        std::size_t end = j + 1;
        while (end < n16 && group[end] == j) ++end;
        std::array<KeyWeights, n16> w{};
        KeyWeights count{};
        for (std::size_t i = j; i < end; ++i) {
            w[i] = keyWeights(states[i], scheme);
            for (std::size_t key = 0; key < count.size(); ++key) count[key] += w[i][key];
        }
        for (double& c : count) c = wholeNumber(c);
        std::array<bool, n16> done{};
        for (std::size_t left = end - j; left > 0; --left) {
            std::size_t bestLevel = j;
            std::size_t bestKey = 0;
            double best = -1;
            for (std::size_t i = j; i < end; ++i) {
                if (done[i]) continue;
                for (std::size_t key = 0; key < count.size(); ++key) {
                    if (count[key] >= 1 && w[i][key] > best) {
                        best = w[i][key];
                        bestLevel = i;
                        bestKey = key;
                    }
                }
            }
            done[bestLevel] = true;
            count[bestKey] -= 1;
            int fine = 0;
            double fineWeight = -1;
            for (int s = 0; s < sectorCount; ++s) {
                const double v = states[bestLevel].sectors[static_cast<std::size_t>(s)];
                if (static_cast<std::size_t>(keyOf(s, scheme)) == bestKey && v > fineWeight) {
                    fine = s;
                    fineWeight = v;
                }
            }
            sector[bestLevel] = fine;
        }
        j = end;
    }
    return sector;
}

bool allFinite(const std::array<double, n16>& energies) {
    return std::all_of(energies.begin(), energies.end(), [](double e) { return std::isfinite(e); });
}

}  // namespace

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

LevelTrackIds LevelTracks::next(double D1, const std::array<double, n16>& energies,
                                const std::array<LevelState, n16>& states) {
    LevelTrackIds tracks{};
    if (!started_ && !allFinite(energies)) return tracks;
    const bool vectors =
        std::all_of(states.begin(), states.end(), [](const LevelState& s) { return s.known; });

    std::array<int, n16> sectors{};
    bool placed = false;
    if (vectors && allFinite(energies)) {
        const auto group = degenerateGroups(energies);
        for (const Scheme& candidate : schemes) {
            if (coarserOrEqual(candidate, scheme_) && consistent(candidate, states, group)) {
                scheme_ = candidate;
                break;
            }
        }
        sectors = assignSectors(scheme_, states, group);
        if (!started_) {
            std::iota(tracks.begin(), tracks.end(), 1);
            placed = true;
        } else if (lastKnown_) {
            // The r-th level of each sector continues the r-th of that sector
            // at the last point with vectors.
            std::array<std::array<int, n16>, keyCount> before{};
            std::array<std::size_t, keyCount> countBefore{};
            for (std::size_t j = 0; j < n16; ++j) {
                const auto key = static_cast<std::size_t>(keyOf(lastSectors_[j], scheme_));
                before[key][countBefore[key]++] = lastTracks_[j];
            }
            std::array<std::size_t, keyCount> used{};
            placed = true;
            for (std::size_t j = 0; j < n16 && placed; ++j) {
                const auto key = static_cast<std::size_t>(keyOf(sectors[j], scheme_));
                if (used[key] >= countBefore[key]) {
                    placed = false;
                } else {
                    tracks[j] = before[key][used[key]++];
                }
            }
        }
    }
    if (!placed) tracks = started_ ? predicted(D1) : LevelTrackIds{};
    if (!started_) {
        std::iota(tracks.begin(), tracks.end(), 1);
        started_ = true;
    }
    if (vectors && allFinite(energies)) {
        lastKnown_ = true;
        lastTracks_ = tracks;
        lastSectors_ = sectors;
    }
    remember(D1, energies, tracks);
    return tracks;
}

}  // namespace vandrolik
