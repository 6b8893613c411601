// The field directions of a curve at a field, and the levels along them.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "magnetism/field_levels.h"
#include "magnetism/magnetism_curves.h"

namespace vandrolik {

// x, y and z first (when axes), then the chosen direction (when there is
// one), then the powder rule's directions with their weights.
struct CurveDirections {
    std::vector<Vector3> n;
    std::vector<double> weight;  // 0 before powderBegin
    std::size_t powderBegin = 0;
    bool axes = false;
    bool chosen = false;

    // The curve's point from one value per direction, v[d] for n[d].
    CurvePoint combine(const double* v) const;
};

CurveDirections curveDirections(const CurveSettings& settings, bool axes);

// The levels in the field B n for every B of fields and n of directions:
// element b * directions.n.size() + d, solved on settings.threads threads.
std::vector<FieldLevels> levelsAlong(const PairModel& model, std::span<const double> fields,
                                     const CurveDirections& directions,
                                     const CurveSettings& settings);

}  // namespace vandrolik
