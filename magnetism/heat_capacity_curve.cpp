/*
 * Computes C / R against temperature from levels that are solved before the loop over
 * temperatures, since they depend on the field but not on T. Zero field has no direction and needs
 * a single solve; otherwise the levels are found along each powder direction and the temperatures
 * are shared out among threads.
 */
#include <vector>

#include "magnetism/curve_directions.h"
#include "magnetism/parallel_chunks.h"
#include "magnetism/thermal_averages.h"

namespace vandrolik {

std::vector<double> heatCapacityCurve(const PairModel& model, double B,
                                      std::span<const double> temperatures,
                                      const CurveSettings& settings) {
    std::vector<double> curve(temperatures.size());
    if (B == 0.0) {
        const Vector3 none{0.0, 0.0, 0.0};
        FieldLevels levels;
        solveInField(std::span(&model, 1), std::span(&none, 1), std::span(&levels, 1));
        for (std::size_t t = 0; t < curve.size(); ++t) {
            curve[t] = heatCapacity(levels.energy, temperatures[t]);
        }
        return curve;
    }
    // Only the powder value is returned, so a chosen crystal direction would add a solve for
    // nothing.
    CurveSettings powder = settings;
    powder.direction.reset();
    const CurveDirections directions = curveDirections(powder, false);
    const std::vector<FieldLevels> levels =
        levelsAlong(model, std::span(&B, 1), directions, settings);
    forEachChunk(curve.size(), 16, settings.threads, [&](std::size_t begin, std::size_t end) {
        std::vector<double> C(levels.size());
        for (std::size_t t = begin; t < end; ++t) {
            for (std::size_t d = 0; d < levels.size(); ++d) {
                // The average is taken over heat capacities, not over levels, because C is not
                // linear in the energies.
                C[d] = heatCapacity(levels[d].energy, temperatures[t]);
            }
            curve[t] = directions.combine(C.data()).powder;
        }
    });
    return curve;
}

}  // namespace vandrolik
