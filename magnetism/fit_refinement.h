// From the minima of a fit's grid to the minima of the full model: a local
// least-squares refinement from each (magnetism/fit_levenberg_marquardt.h)
// on the model at the data's field (magnetism/fit_full_model.h), with the
// standard errors and correlations of the result.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "magnetism/fit_problem.h"
#include "magnetism/fit_zero_field_model.h"

namespace vandrolik {

struct FitMinimum {
    FitValues values;
    std::vector<FreeParameter> free;
    std::vector<double> errors;       // of each free parameter; 0 at a bound
    std::vector<double> correlation;  // free x free, row-major
    double chi2 = 0.0;
    std::size_t dof = 0;        // points - free parameters
    std::size_t gridPoint = 0;  // the grid minimum it was refined from
};

// Whether every data set has its sigma column: then chi^2 is absolute and
// the errors come from the covariance as it is; otherwise they (and Delta
// chi^2) are scaled by chi^2 / dof.
bool weighted(const FitProblem& problem);

// The values at grid point i with its linear parameters.
FitValues gridPointValues(const FitProblem& problem, std::size_t i, const GridValue& value);

// Refines from each grid point of `from`, the minima spread over none but
// the Jacobian's columns over threads; duplicates (the same minimum reached
// twice: every free parameter within 1e-3 of (|value| + its scale)) are
// dropped, the rest sorted by chi^2.
std::vector<FitMinimum> refineMinima(const FitProblem& problem, std::span<const GridValue> grid,
                                     std::span<const std::size_t> from, int threads);

}  // namespace vandrolik
