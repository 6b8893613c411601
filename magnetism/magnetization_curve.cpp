#include <vector>

#include "magnetism/curve_directions.h"
#include "magnetism/parallel_chunks.h"
#include "magnetism/thermal_averages.h"

namespace vandrolik {

std::vector<CurvePoint> magnetizationCurve(const PairModel& model, std::span<const double> fields,
                                           std::span<const double> temperatures,
                                           const CurveSettings& settings) {
    const CurveDirections directions = curveDirections(settings, true);
    const std::size_t nd = directions.n.size();
    const std::vector<FieldLevels> levels = levelsAlong(model, fields, directions, settings);
    std::vector<CurvePoint> curve(temperatures.size() * fields.size());
    // Row t * fields.size() + b: the moment along +n in the field B n, which
    // is the moment along the field turned round for a negative B.
    forEachChunk(curve.size(), 16, settings.threads, [&](std::size_t begin, std::size_t end) {
        std::vector<double> M(nd);
        for (std::size_t row = begin; row < end; ++row) {
            const std::size_t t = row / fields.size();
            const std::size_t b = row % fields.size();
            const double sign = fields[b] < 0.0 ? -1.0 : 1.0;
            for (std::size_t d = 0; d < nd; ++d) {
                M[d] = sign * thermalMoment(levels[b * nd + d], temperatures[t]);
            }
            curve[row] = directions.combine(M.data());
        }
    });
    return curve;
}

}  // namespace vandrolik
