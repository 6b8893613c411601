// The fit's report in words, for people: the data and the grid, then each
// minimum within Delta chi^2 of the best with its values, standard errors,
// correlations and chi^2 / dof, and a line for each minimum that fits as
// well as the best, naming what the data leave open (for instance the sign
// of D).
#pragma once

#include <string>

#include "magnetism/fit_outcome.h"
#include "magnetism/fit_problem.h"

namespace vandrolik {

std::string fitReport(const FitProblem& problem, const FitOutcome& outcome);

// The unit of a parameter in the reports ("cm^-1", "cm^3 mol^-1", "K^-3"),
// empty for the dimensionless ones.
const char* unitOf(FreeParameter p);

}  // namespace vandrolik
