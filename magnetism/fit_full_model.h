// The model of a fit off the grid: every data point computed in full at its
// field, the susceptibility data at the problem's field (from the levels in
// that field, over the powder; its zero-field limit for a field of 0), the
// magnetisation at each point's field, the heat capacity in zero field.
//
//   chi    = (1 - rho) chi_pair(g) + rho chi_free(g) + tip   (chi T: times T)
//   M      = M_pair(g)                                      (muB per pair)
//   C / R  = C_pair / R + beta T^3
#pragma once

#include <span>
#include <vector>

#include "magnetism/fit_problem.h"

namespace vandrolik {

// The powder M of the model at each point (T, B) of magnetisation data.
std::vector<double> magnetizationAtData(const DataSet& d, const PairModel& model, int powderNodes);

// The model's value at every data point, data set after data set.
std::vector<double> fullModel(const FitProblem& problem, const FitValues& values);

// (y - model) / sigma at every data point into out (size problem.points()).
void fullResiduals(const FitProblem& problem, const FitValues& values, std::span<double> out);

}  // namespace vandrolik
