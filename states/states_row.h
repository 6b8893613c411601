// One row of the states table, as CSV:
//
//   point,D1,level,energy,relative_energy,M,M2,S2,S,P12,state_S,state_M,weight,track,
//   w_S0,w_S1,w_S2,w_S3,state_m1,state_m2,product_weight
//
// (one line).  D1 and the energies are the tables' own decimal values; the
// values derived from the vectors carry at most six significant digits and
// none below the resolution that the six-digit components allow them (a
// value within it of zero is 0); a missing value is "nan", infinities "inf"
// and "-inf".  The columns after track came later: scripts that read the
// first fourteen by position still find them there.
#pragma once

#include <string_view>

#include "states/exp_field_value.h"
#include "states/level_state.h"

namespace vandrolik {

constexpr std::string_view statesHeader =
    "point,D1,level,energy,relative_energy,M,M2,S2,S,P12,state_S,state_M,weight,track,"
    "w_S0,w_S1,w_S2,w_S3,state_m1,state_m2,product_weight\n";

// Room enough for any row.
constexpr int statesRowBytes = 384;

// Writes the row of level (1..16) at point, with the level's energy and the
// lowest energy of the point, the state of its vector and its track (0 for
// none).  Returns the end of the row, after its line end.
char* writeStatesRow(char* out, long point, const ExpField& D1, int level, const ExpField& energy,
                     const ExpField& lowest, const LevelState& state, int track);

// A double with six significant digits, rounded as the tables round them
// ("1.5", "-0.000123457", "1e-05", "1234570", "0", "nan", "inf", "-inf").
char* writeSixDigits(double x, char* out);

// A value known to within resolution: 0 when its magnitude is not above the
// resolution, the whole number when it lies within the resolution of one,
// else rounded to the decade of the resolution's leading digit and to six
// significant digits at most (2.71828 within 0.004 is "2.718").
char* writeResolved(double x, double resolution, char* out);

}  // namespace vandrolik
