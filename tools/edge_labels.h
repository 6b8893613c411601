// The labels at the right edge of a level diagram: the state of each track
// where it leaves the frame, in the basis that describes it there (|S, M>,
// or |m1, m2> where a product state has the larger weight), placed at the
// track's energy and moved apart where two would overlap.
#pragma once

#include <string>
#include <vector>

#include "level_frame.h"
#include "thinned_states.h"

namespace vandrolik {

struct EdgeLabel {
    double energy = 0;  // where the track leaves the frame
    double at = 0;      // where the label stands
    std::string text;   // "|1, -1⟩" or "|3/2, -1/2⟩"
    bool product = false;
};

// The labels of the tracks of t whose last row inside the frame's D1 range
// has a known state and an energy inside its energy range, sorted by
// energy, at least 3.2 % of the energy range apart (a line of 11-point text
// in the upper panel) and inside the range.
std::vector<EdgeLabel> placeEdgeLabels(const ThinnedStates& t, const LevelFrame& frame);

}  // namespace vandrolik
