/*
 * Draws the conclusion in a fixed order: find the grid's minima, refine the lowest, set the scale,
 * then count those close to the best.
 */
#include "magnetism/fit_outcome.h"

#include <algorithm>
#include <span>

#include "magnetism/fit_chi_square_quantile.h"
#include "magnetism/fit_grid_minima.h"

namespace vandrolik {

double FitOutcome::distance(double chi2) const {
    return minima.empty() ? 0.0 : (chi2 - minima[0].chi2) / scale;
}

double defaultDelta(int freeParameters) {
    return chiSquareQuantile(std::max(freeParameters, 1), 0.95);
}

FitOutcome concludeFit(const FitProblem& problem, std::vector<GridValue> grid, int threads) {
    FitOutcome o;
    o.grid = std::move(grid);
    o.gridMinima = gridMinima(problem, o.grid);
    o.freeCount = static_cast<int>(freeParameters(problem).size());
    o.delta = problem.delta > 0.0 ? problem.delta : defaultDelta(o.freeCount);
    const std::size_t refined =
        std::min(o.gridMinima.size(), static_cast<std::size_t>(problem.minimaToRefine));
    o.minima = refineMinima(problem, o.grid, std::span(o.gridMinima).first(refined), threads);
    // This must come before the loop below, as distance() divides by scale: an unweighted best of
    // 30 with 10 degrees of freedom gives 3, so a minimum at 39 lies at distance 3.
    if (!o.minima.empty() && !weighted(problem) && o.minima[0].dof > 0 && o.minima[0].chi2 > 0.0)
        o.scale = o.minima[0].chi2 / static_cast<double>(o.minima[0].dof);
    // The minima are sorted, so counting stops at the first one beyond delta.
    while (o.reported < o.minima.size() && o.distance(o.minima[o.reported].chi2) <= o.delta)
        ++o.reported;
    return o;
}

}  // namespace vandrolik
