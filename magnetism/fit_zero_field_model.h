// The model of a fit on its grid: the zero-field (linear-response)
// susceptibility, in which chi is linear in g^2, tip and the impurity
// fraction, and the zero-field heat capacity, linear in the lattice term;
// those are solved exactly at each grid point by bounded weighted linear
// least squares (g^2 > 0, 0 <= rho <= 1, beta >= 0; tip of either sign).
// Magnetisation data are computed at their fields with the grid point's g.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "magnetism/fit_problem.h"
#include "magnetism/zero_field_levels.h"

namespace vandrolik {

// The result at one grid point: chi^2 over all data and the linear
// parameters found there (g is the grid's or the fitted one).
struct GridValue {
    double chi2 = 0.0;
    double g = 0.0;
    double tip = 0.0;
    double impurity = 0.0;
    double lattice = 0.0;
};

// What does not change over the grid: the free ions' zero-field
// susceptibility at g = 2 at each point of the susceptibility data (as chi
// or chi T, as the data are).
struct GridConstants {
    std::vector<double> freeIons;
};

GridConstants gridConstants(const FitProblem& problem);

// The grid points of level set s (every g of the grid) from the level set's
// zero-field levels, solved at g = 2: out[k] for g index k.
void evaluateLevelSet(const FitProblem& problem, const GridConstants& constants, std::size_t s,
                      const ZeroFieldLevels& levels, std::span<GridValue> out);

}  // namespace vandrolik
