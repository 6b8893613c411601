/*
 * Lays out the directions of a curve as one flat list, solves the pair in each field along all of
 * them, and folds one value per direction back into a curve point. The order set in
 * curveDirections binds the rest: combine finds entries by position from the two flags, and
 * levelsAlong repeats that order for each field.
 */
#include "magnetism/curve_directions.h"

#include <limits>

#include "magnetism/parallel_chunks.h"

namespace vandrolik {

CurveDirections curveDirections(const CurveSettings& settings, bool axes) {
    CurveDirections d;
    if (axes) {
        d.n = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
        d.axes = true;
    }
    if (settings.direction) {
        d.n.push_back(*settings.direction);
        d.chosen = true;
    }
    // Zero weights keep weight parallel to n; with axes and a chosen direction powderBegin becomes
    // 4.
    d.weight.assign(d.n.size(), 0.0);
    d.powderBegin = d.n.size();
    for (const WeightedDirection& w : octantQuadrature(settings.powderNodes)) {
        d.n.push_back(w.n);
        d.weight.push_back(w.weight);
    }
    return d;
}

CurvePoint CurveDirections::combine(const double* v) const {
    CurvePoint p;
    if (axes) {
        p.x = v[0];
        p.y = v[1];
        p.z = v[2];
    }
    // The chosen direction follows the axes at index 3, or stands at 0 without them; NaN says none
    // was asked for.
    p.direction = chosen ? v[axes ? 3 : 0] : std::numeric_limits<double>::quiet_NaN();
    double sum = 0.0;
    for (std::size_t i = powderBegin; i < n.size(); ++i) sum += weight[i] * v[i];
    p.powder = sum;
    return p;
}

std::vector<FieldLevels> levelsAlong(const PairModel& model, std::span<const double> fields,
                                     const CurveDirections& directions,
                                     const CurveSettings& settings) {
    const std::size_t nd = directions.n.size();
    std::vector<Vector3> B(fields.size() * nd);
    for (std::size_t b = 0; b < fields.size(); ++b) {
        for (std::size_t d = 0; d < nd; ++d) {
            const Vector3& n = directions.n[d];
            // With nd = 10, field 2 along direction 3 is element 23.
            B[b * nd + d] = {fields[b] * n.x, fields[b] * n.y, fields[b] * n.z};
        }
    }
    std::vector<FieldLevels> levels(B.size());
    const std::span<const PairModel> one(&model, 1);
    forEachChunk(B.size(), 64, settings.threads, [&](std::size_t begin, std::size_t end) {
        solveInField(one, std::span(B).subspan(begin, end - begin),
                     std::span(levels).subspan(begin, end - begin));
    });
    return levels;
}

}  // namespace vandrolik
