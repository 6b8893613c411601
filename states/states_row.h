// One row of the states table, as CSV:
//
//   point,D1,level,energy,relative_energy,M,M2,S2,S,P12,state_S,state_M,weight,track
//
// D1 and the energies are the tables' own decimal values; the values derived
// from the vectors have six significant digits; a missing value is "nan",
// infinities "inf" and "-inf".
#pragma once

#include <string_view>

#include "states/exp_field_value.h"
#include "states/level_state.h"

namespace vandrolik {

constexpr std::string_view statesHeader =
    "point,D1,level,energy,relative_energy,M,M2,S2,S,P12,state_S,state_M,weight,track\n";

// Room enough for any row.
constexpr int statesRowBytes = 256;

// Writes the row of level (1..16) at point, with the level's energy and the
// lowest energy of the point, the state of its vector and its track (0 for
// none).  Returns the end of the row, after its line end.
char* writeStatesRow(char* out, long point, const ExpField& D1, int level, const ExpField& energy,
                     const ExpField& lowest, const LevelState& state, int track);

// A double with six significant digits, rounded as the tables round them
// ("1.5", "-0.000123457", "1e-05", "1234570", "0", "nan", "inf", "-inf").
char* writeSixDigits(double x, char* out);

}  // namespace vandrolik
