/*
 * Turns one pair model into chi at a list of temperatures, by one of two routes. At B = 0 the
 * moment's matrix elements give the linear-response limit; at any other field the levels are
 * solved once per direction, averaged thermally at each temperature, and combined over the
 * directions.
 */
#include <limits>
#include <vector>

#include "magnetism/curve_directions.h"
#include "magnetism/magnetism_constants.h"
#include "magnetism/parallel_chunks.h"
#include "magnetism/thermal_averages.h"
#include "magnetism/zero_field_susceptibility.h"

namespace vandrolik {

std::vector<CurvePoint> susceptibilityCurve(const PairModel& model, double B,
                                            std::span<const double> temperatures,
                                            const CurveSettings& settings) {
    std::vector<CurvePoint> curve(temperatures.size());
    // The finite-field route divides by B, so zero, -0.0 included, needs a branch of its own.
    if (B == 0.0) {
        ZeroFieldLevels levels;
        solveZeroField(std::span(&model, 1), std::span(&levels, 1));
        std::vector<AxisValues> chi(temperatures.size());
        zeroFieldSusceptibility(levels, temperatures, chi);
        for (std::size_t t = 0; t < chi.size(); ++t) {
            // The last entry is NaN when no direction is set, which keeps it distinct from a
            // computed zero.
            curve[t] = {chi[t].x, chi[t].y, chi[t].z, powderOf(chi[t]),
                        settings.direction ? alongDirection(chi[t], *settings.direction)
                                           : std::numeric_limits<double>::quiet_NaN()};
        }
        return curve;
    }
    const CurveDirections directions = curveDirections(settings, true);
    const std::vector<FieldLevels> levels =
        levelsAlong(model, std::span(&B, 1), directions, settings);
    // The thermal moment along +n for the field B n (B may be negative) over B.
    const double sign = B < 0.0 ? -1.0 : 1.0;
    const double factor = molarMomentFactor / B;
    forEachChunk(temperatures.size(), 16, settings.threads,
                 [&](std::size_t begin, std::size_t end) {
                     // The buffer belongs to one chunk, so threads working at the same time do not
                     // overwrite each other's values.
                     std::vector<double> chi(levels.size());
                     for (std::size_t t = begin; t < end; ++t) {
                         for (std::size_t d = 0; d < levels.size(); ++d) {
                             // For B = -0.1 both sign and factor are negative, so the moment is
                             // scaled by molarMomentFactor / 0.1.
                             chi[d] = (sign * thermalMoment(levels[d], temperatures[t])) * factor;
                         }
                         curve[t] = directions.combine(chi.data());
                     }
                 });
    return curve;
}

}  // namespace vandrolik
