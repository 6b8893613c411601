// What a fit concludes from the chi^2 of its whole grid: the grid's minima,
// their refinement on the full model, and which of them the data cannot
// tell from the best.
#pragma once

#include <cstddef>
#include <vector>

#include "magnetism/fit_problem.h"
#include "magnetism/fit_refinement.h"
#include "magnetism/fit_zero_field_model.h"

namespace vandrolik {

struct FitOutcome {
    std::vector<GridValue> grid;          // every grid point, in index order
    std::vector<std::size_t> gridMinima;  // sorted by chi^2
    std::vector<FitMinimum> minima;       // the refined ones, distinct, best first
    std::size_t reported = 0;             // minima[0 .. reported) lie within delta
    int freeCount = 0;                    // free parameters
    double delta = 0.0;                   // Delta chi^2 of the report
    double scale = 1.0;                   // chi^2 / dof of the best when unweighted, else 1
    // (chi2 - best) / scale, the distance of a chi^2 from the best in the
    // units of delta.
    double distance(double chi2) const;
};

// The default Delta chi^2: the 95 % quantile of chi^2 with as many degrees
// of freedom as the fit has free parameters (at least 1).
double defaultDelta(int freeParameters);

// Refines the lowest problem.minimaToRefine minima of the grid and sorts
// out what to report.  The same bit for bit whatever the number of threads.
FitOutcome concludeFit(const FitProblem& problem, std::vector<GridValue> grid, int threads);

}  // namespace vandrolik
