// The fit's results for scripts: JSON of the minima, the chi^2 map of the
// grid and the fitted curves beside the data, as CSV with a header line.
//
// JSON: {"minima": [...]}, best first, only those within Delta chi^2; each
// minimum {"J", "D", "D2", "r": [r1, r2], "g", "tip", "impurity"(, "lattice"
// with heat-capacity data), "errors": {the same keys}, "correlation":
// [[...]] over "free", "chi2", "dof", "chi2_per_dof", "delta_chi2"}; beside
// the minima "free" (the free parameters' names), "delta" (the Delta chi^2
// of the report) and "chi2_scale" (1, or chi^2 / dof of the best when the
// data have no sigma).  Errors of parameters that are not free are 0.
//
// Map: one row per grid point in the grid's order, the searched axes, chi2,
// the linear parameters solved there (g when fitted, tip, impurity,
// lattice as asked for), delta_chi2 = (chi2 - best) / chi2_scale, within
// (1 where delta_chi2 <= delta, else 0) and minimum, the number of the
// reported minimum refined from that point (0 for the others).
#pragma once

#include <string>

#include "magnetism/fit_outcome.h"
#include "magnetism/fit_problem.h"

namespace vandrolik {

std::string fitJson(const FitProblem& problem, const FitOutcome& outcome);

std::string fitMap(const FitProblem& problem, const FitOutcome& outcome);

// The curves of the best minimum at the points of data set which, with the
// columns of the tool's matching subcommand and then the measured value
// (data_ and the data file's column name) and sigma when the file had it:
//   chi, chiT      T,chi_x,chi_y,chi_z,chi,chiT,mu_eff,data_chiT[,sigma]
//                  (data_chi for a file of chi)
//   magnetization  T,B,M_x,M_y,M_z,M,data_M[,sigma]
//   heat capacity  T,C_R,data_C_R[,sigma]
std::string fitCurves(const FitProblem& problem, const FitOutcome& outcome, std::size_t which);

}  // namespace vandrolik
