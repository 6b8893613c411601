// The following of levels along a sweep: which level of one point continues
// which level of the point before.
//
// The table lists the sixteen levels of each point in ascending energy, so
// where two levels cross the k-th level passes from one state to the other.
// Levels of different symmetry do not interact and really cross; levels of
// the same symmetry repel and keep their order.  A track is therefore a
// symmetry sector together with a rank of energy within it: the level that
// is the r-th lowest of its sector at one point continues the r-th lowest
// of that sector at the point before.
//
// The sectors are those of the symmetries the sweep keeps, read off the
// vectors themselves: the two blocks of odd and even M (always, with the
// field along z), M itself (when both rhombic terms vanish) and the exchange
// parity P12 = +-1 (when the two ions are equivalent).  All three are
// assumed at the start; a point whose vectors break one drops it for the rest
// of the sweep, which only merges sectors and so keeps every track.  Levels
// of equal energy (to the six digits of the table) are taken together: the
// solver may return any orthonormal mixture of them, but the summed weights
// of the group in each sector still count how many of its levels belong
// there, and each is given to one of them.
//
// Tracks are numbered 1..16 by energy at the first point whose sixteen
// energies are finite.  At a point without vectors (where the solver did not
// converge) the tracks are given in the order of the energies that each
// track's last slope predicts, and the next point with vectors continues the
// last one that had them.
#pragma once

#include <array>

#include "hamiltonian/product_basis.h"
#include "states/level_state.h"

namespace vandrolik {

using LevelTrackIds = std::array<int, productStateCount>;

class LevelTracks {
public:
    // The tracks of the sixteen levels of the next point, in the order of the
    // table (ascending energy); 0 for every level before the first point
    // whose sixteen energies are finite.  states[j].known is false where the
    // vector is missing.
    LevelTrackIds next(double D1, const std::array<double, productStateCount>& energies,
                       const std::array<LevelState, productStateCount>& states);

    // The symmetries still taken as kept.
    bool keepsM() const { return scheme_.byM; }
    bool keepsBlocks() const { return scheme_.byBlock; }
    bool keepsExchange() const { return scheme_.byExchange; }

    struct Scheme {
        bool byM;
        bool byBlock;
        bool byExchange;
    };

private:
    Scheme scheme_{true, true, true};
    bool started_ = false;

    // The last point with all sixteen vectors: the track and the finest
    // sector of each of its levels, in the order of energy.
    bool lastKnown_ = false;
    LevelTrackIds lastTracks_{};
    std::array<int, productStateCount> lastSectors_{};

    // Per track (index track - 1): its energy at the last point where it was
    // finite, that point's D1 and the slope from the point before.
    std::array<double, productStateCount> trackEnergy_{};
    std::array<double, productStateCount> trackD1_{};
    std::array<double, productStateCount> trackSlope_{};
    std::array<bool, productStateCount> trackSeen_{};

    LevelTrackIds predicted(double D1) const;
    void remember(double D1, const std::array<double, productStateCount>& energies,
                  const LevelTrackIds& tracks);
};

}  // namespace vandrolik
