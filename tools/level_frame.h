// The frame of a level diagram: the D1 and energy ranges drawn (a window the
// user gave, or the data's with a margin), whether a window holds any level,
// and the ranges of the whole sweep for the summary line.
#pragma once

#include <limits>
#include <optional>
#include <string_view>

#include "thinned_states.h"

namespace vandrolik {

// A window MIN:MAX; an end left empty (NaN) comes from the data.
struct Window {
    double lo = std::numeric_limits<double>::quiet_NaN();
    double hi = std::numeric_limits<double>::quiet_NaN();
};

// "MIN:MAX" with either end empty; none for any other text, for an end that
// is not a finite number and for MIN not below MAX.
std::optional<Window> parseWindow(std::string_view text);

struct Range {
    double lo = std::numeric_limits<double>::quiet_NaN();
    double hi = std::numeric_limits<double>::quiet_NaN();
    bool empty() const { return !(lo <= hi); }
    void add(double v);
};

struct LevelFrame {
    Range x, y;             // drawn
    Range D1, levels, gap;  // of the whole sweep's finite values
    long points = 0;        // of the sweep
    bool onePoint = false;  // every finite D1 the same: the levels drawn as points
};

// The frame of t in the windows x and y.  A sweep of one D1 is drawn over a
// small range around it; one without a finite level over the data's D1 (or
// -1..1) and the energies -1..1.
LevelFrame frameOf(const ThinnedStates& t, const Window& x, const Window& y);

// Whether a level passes through the frame: a row inside it, or a line
// between two rows of one track that crosses it.
bool frameHoldsLevel(const ThinnedStates& t, const Range& x, const Range& y);

}  // namespace vandrolik
