// The chi^2 of a fit at every point of its grid, on the zero-field model
// (magnetism/fit_zero_field_model.h), spread over threads.
//
// Grid point i has the axis indices FitProblem::indices(i); its level set
// (every axis but g) is i / (the number of g values).  The level sets are
// split into parts interleaved by their number: part k of n (0-based) holds
// the level sets s with s % n == k, so that every part meets the whole range
// of every axis and the parts cost about the same.
#pragma once

#include <cstddef>
#include <span>

#include "magnetism/fit_problem.h"
#include "magnetism/fit_zero_field_model.h"

namespace vandrolik {

// Evaluates the grid points of part `part` of `parts` into out (size
// gridPoints()), leaving the others as they are.  Each value is the same
// bit for bit whatever the number of threads and the part it was computed
// in.  Working memory is that of one batch of level sets per thread.
void evaluateGrid(const FitProblem& problem, std::size_t part, std::size_t parts,
                  std::span<GridValue> out, int threads);

// Whether grid point i belongs to part `part` of `parts`.
bool inPart(const FitProblem& problem, std::size_t i, std::size_t part, std::size_t parts);

}  // namespace vandrolik
