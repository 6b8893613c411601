// The local minima of chi^2 over a fit's grid.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "magnetism/fit_problem.h"
#include "magnetism/fit_zero_field_model.h"

namespace vandrolik {

// The grid points whose chi^2 is finite and below that of every neighbour
// (the points one step away along any set of axes, diagonals included), a
// tie going to the lower index so that a flat valley gives one minimum;
// sorted by chi^2, ties by index.
std::vector<std::size_t> gridMinima(const FitProblem& problem, std::span<const GridValue> grid);

}  // namespace vandrolik
