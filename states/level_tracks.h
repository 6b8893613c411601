// The following of levels along a sweep: which level of one point continues
// which level of the point before.
//
// The table lists the sixteen levels of each point in ascending energy, so
// where two levels cross the k-th level passes from one state to the other.
// Two levels cross where they do not couple, and only there; levels that
// couple repel and keep their order.  A track is therefore a symmetry
// sector together with a rank of energy within it: the level that is the
// r-th lowest of its sector at one point continues the r-th lowest of that
// sector at the point before.  The table's order of two levels is the
// solver's order of the unrounded energies, so the rank is right however
// close two levels of one sector come, and however coarse the step.
//
// The sectors are those of the symmetries of the whole sweep, taken from
// its recovered Hamiltonian (states/sweep_hamiltonian.h and
// states/symmetry_sector.h): the parity of M always, M where both rhombic
// terms vanish, P12 where the ions are equivalent, U where their rhombic
// terms are opposite.  At J = 0 the ions do not interact, and each pair of
// the ions' own levels (a, b) is a track of its own (states/ion_levels.h).
// Where no Hamiltonian of the sweep's form fits the tables, the tracks
// follow the energy order within the M-parity blocks alone.
//
// Levels of equal energy (to the six digits of the table) are taken
// together: the solver may return any orthonormal mixture of them, but the
// summed weights of the group in each sector still count how many of its
// levels belong there, and each is given to one of them, with the state of
// the group that lies in its sector (at J = 0, the state of its (a, b)).
// Levels of the group that share a sector (at J = 0, an unordered pair
// {a, b}) take the eigenstates of S^2 within their span, lowest first
// (states/spin_in_span.h).
//
// Tracks are numbered 1..16 by energy at the first point whose sixteen
// energies are finite.  At a point without vectors (where the solver did not
// converge) the tracks are given in the order of the energies that each
// track's last slope predicts, and the next point with vectors continues the
// last one that had them.
#pragma once

#include <array>
#include <memory>

#include "hamiltonian/product_basis.h"
#include "states/ion_levels.h"
#include "states/level_state.h"
#include "states/sweep_reader.h"
#include "states/symmetry_sector.h"

namespace vandrolik {

using LevelTrackIds = std::array<int, productStateCount>;

// What the following of levels takes as the sweep's symmetries.
struct TrackRules {
    SymmetryScheme scheme{false, false, false};  // the parity of M alone
    // At J = 0: the ions' own levels, with the ratios that make them.
    bool ionLevels = false;
    double r1 = 0, r2 = 0;
};

// The rules of a sweep whose Hamiltonian was recovered: a symmetry is kept
// unless the parameter that breaks it is non-zero within its bound.  For
// tables that no such Hamiltonian fits, the parity of M alone.
TrackRules trackRules(const RecoveredParameters& parameters);

class LevelTracks {
public:
    // terms: the sweep's Hamiltonian terms, needed for the ions' own levels.
    LevelTracks(const TrackRules& rules, const HamiltonianTerms& terms);

    // The tracks of the sixteen levels of the next point, in the order of the
    // table (ascending energy); 0 for every level before the first point
    // whose sixteen energies are finite.  states[j].known is false where the
    // vector is missing.  In a degenerate group the states are replaced by
    // those of the basis adapted to the sweep's symmetries.
    LevelTrackIds next(const SweepPoint& point, std::array<LevelState, productStateCount>& states);

    const TrackRules& rules() const { return rules_; }

private:
    TrackRules rules_;
    std::array<int, FineSector::count> sectorMap_{};
    std::unique_ptr<IonPairLevels> ions_;
    bool started_ = false;

    // The last point with all sixteen vectors: the track and the sector of
    // each of its levels, in the order of energy.
    bool lastKnown_ = false;
    LevelTrackIds lastTracks_{};
    std::array<int, productStateCount> lastSectors_{};
    // At J = 0: the track of each (a, b), 0 before it is known.
    std::array<int, productStateCount> pairTracks_{};

    // Per track (index track - 1): its energy at the last point where it was
    // finite, that point's D1 and the slope from the point before.
    std::array<double, productStateCount> trackEnergy_{};
    std::array<double, productStateCount> trackD1_{};
    std::array<double, productStateCount> trackSlope_{};
    std::array<bool, productStateCount> trackSeen_{};

    LevelTrackIds predicted(double D1) const;
    void remember(double D1, const std::array<double, productStateCount>& energies,
                  const LevelTrackIds& tracks);
    bool bySectors(const SweepPoint& point, std::array<LevelState, productStateCount>& states,
                   std::array<int, productStateCount>& sectors, LevelTrackIds& tracks) const;
    bool byIonLevels(const SweepPoint& point, std::array<LevelState, productStateCount>& states,
                     LevelTrackIds& tracks);
};

}  // namespace vandrolik
