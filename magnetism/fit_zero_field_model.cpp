/*
 * Scores the grid points that share one set of zero-field levels, finding the parameters that
 * enter linearly by least squares instead of by search. The free-ion column from gridConstants
 * does not depend on the level set and is handed to evaluateLevelSet. There the pair's
 * susceptibility column and the heat capacity part are worked out once, before the loop over g,
 * because neither uses the grid's g. Within the loop the susceptibility step has to precede the
 * magnetisation, which is computed with the g that step leaves behind.
 */
#include "magnetism/fit_zero_field_model.h"

#include <cmath>
#include <limits>

#include "magnetism/fit_bounded_least_squares.h"
#include "magnetism/fit_full_model.h"
#include "magnetism/magnetism_curves.h"
#include "magnetism/thermal_averages.h"
#include "magnetism/zero_field_susceptibility.h"

namespace vandrolik {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The powder chi at g = 2, as chi or chi T for the data, at each data point.
std::vector<double> powderColumn(const DataSet& d, const ZeroFieldLevels& levels) {
    std::vector<AxisValues> chi(d.size());
    zeroFieldSusceptibility(levels, d.T, chi);
    std::vector<double> column(d.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
        const double p = powderOf(chi[i]);
        column[i] = d.kind == DataKind::chiT ? p * d.T[i] : p;
    }
    return column;
}

// Weights 1 / sigma^2, so sigma must not be zero. A sigma of 0.5 gives 4, and w r^2 is then the
// same (r / sigma)^2 that magnetizationPart sums, which lets the parts of chi^2 be added.
std::vector<double> weights(const DataSet& d) {
    std::vector<double> w(d.size());
    for (std::size_t i = 0; i < d.size(); ++i) w[i] = 1.0 / (d.sigma[i] * d.sigma[i]);
    return w;
}

// The susceptibility's linear parameters at one g of the grid.  With g
// fitted the unknowns are u = (g^2/4)(1 - rho) >= 0 and v = (g^2/4) rho >= 0
// (v only with the impurity), then tip; with g fixed, rho in [0, 1] and
// tip, the pair's part at that g moved to the left-hand side.
void chiLinearParameters(const FitProblem& p, const DataSet& d, const std::vector<double>& pair,
                         const std::vector<double>& freeIons, double gGrid, GridValue& out) {
    const std::size_t n = d.size();
    const std::vector<double> w = weights(d);
    std::vector<double> tipColumn(n), differenceColumn(n), y(d.y);
    for (std::size_t i = 0; i < n; ++i) tipColumn[i] = d.kind == DataKind::chiT ? d.T[i] : 1.0;
    BoundedProblem lp;
    lp.y = y;
    lp.w = w;
    // The columns hold chi at g = 2 and chi goes as g^2, so s rescales them: g = 2.2 gives 1.21.
    const double s = gGrid * gGrid / 4.0;
    auto add = [&](std::span<const double> column, double lower, double upper) {
        lp.a[lp.m] = column;
        lp.lower[lp.m] = lower;
        lp.upper[lp.m] = upper;
        ++lp.m;
    };
    if (p.fitG) {
        add(pair, 0.0, infinity);
        if (p.impurity) add(freeIons, 0.0, infinity);
    } else {
        // Here chi = s pair + rho s (freeIons - pair) + tip. The first term is known and leaves y,
        // and rho becomes an unknown of its own with the bounds 0 and 1.
        for (std::size_t i = 0; i < n; ++i) {
            y[i] = d.y[i] - s * pair[i];
            differenceColumn[i] = s * (freeIons[i] - pair[i]);
        }
        if (p.impurity) add(differenceColumn, 0.0, 1.0);
    }
    if (p.tip) add(tipColumn, -infinity, infinity);
    const BoundedSolution x = solveBoundedLeastSquares(lp);
    out.chi2 += x.chi2;
    // The unknowns come back in the order they were added, so j has to advance under the same
    // conditions as the add calls above.
    int j = 0;
    if (p.fitG) {
        const double u = x.x[j++];
        const double v = p.impurity ? x.x[j++] : 0.0;
        // For example u = 1.089 and v = 0.121 sum to 1.21, so g = 2.2 and rho = 0.1. If both end
        // at their bound 0, rho would be 0 / 0 and is set to 0.
        out.g = 2.0 * std::sqrt(u + v);
        out.impurity = u + v > 0.0 ? v / (u + v) : 0.0;
    } else {
        out.g = gGrid;
        out.impurity = p.impurity ? x.x[j++] : 0.0;
    }
    out.tip = p.tip ? x.x[j] : 0.0;
}

double heatCapacityPart(const FitProblem& p, const DataSet& d, const ZeroFieldLevels& levels,
                        GridValue& out) {
    const std::size_t n = d.size();
    std::vector<double> y(n), cube(n);
    const std::vector<double> w = weights(d);
    for (std::size_t i = 0; i < n; ++i) {
        // The levels' own heat capacity has no free parameter at this point, so it is subtracted
        // and only the T^3 term is fitted to what remains.
        y[i] = d.y[i] - heatCapacity(levels.energy, d.T[i]);
        cube[i] = d.T[i] * d.T[i] * d.T[i];
    }
    BoundedProblem lp;
    lp.y = y;
    lp.w = w;
    if (p.lattice) {
        lp.m = 1;
        lp.a[0] = cube;
        lp.lower[0] = 0.0;
        lp.upper[0] = infinity;
    }
    const BoundedSolution x = solveBoundedLeastSquares(lp);
    out.lattice = p.lattice ? x.x[0] : 0.0;
    return x.chi2;
}

// chi^2 of magnetisation data for the model at the grid point's g.
double magnetizationPart(const FitProblem& p, const DataSet& d, const PairModel& model) {
    const std::vector<double> m = magnetizationAtData(d, model, p.powderNodes);
    double chi2 = 0.0;
    for (std::size_t i = 0; i < d.size(); ++i) {
        const double r = (d.y[i] - m[i]) / d.sigma[i];
        chi2 += r * r;
    }
    return chi2;
}

}  // namespace

GridConstants gridConstants(const FitProblem& problem) {
    GridConstants c;
    if (const DataSet* d = problem.dataOf(DataKind::chiT)) {
        PairModel freeIons;  // J = D = 0: two free spins 3/2
        std::vector<ZeroFieldLevels> levels(1);
        solveZeroField(std::span(&freeIons, 1), levels);
        // For chi T data each entry is about 3.75, the Curie limit; for chi data at 10 K it is
        // about 0.375.
        c.freeIons = powderColumn(*d, levels[0]);
    }
    return c;
}

void evaluateLevelSet(const FitProblem& problem, const GridConstants& constants, std::size_t s,
                      const ZeroFieldLevels& levels, std::span<GridValue> out) {
    const std::vector<double>& gs = problem.values[axisG];
    if (levels.ierr != 0) {
        // Without usable levels the whole row gets an infinite chi^2, which ranks it behind every
        // finite point. gs must not be empty here.
        for (GridValue& v : out) v = {infinity, gs[0], 0.0, 0.0, 0.0};
        return;
    }
    const DataSet* chi = problem.dataOf(DataKind::chiT);
    const DataSet* heat = problem.dataOf(DataKind::heatCapacity);
    const DataSet* magnetization = problem.dataOf(DataKind::magnetization);
    const std::vector<double> pair =
        chi != nullptr ? powderColumn(*chi, levels) : std::vector<double>();
    GridValue heatValue;
    const double heatChi2 =
        heat != nullptr ? heatCapacityPart(problem, *heat, levels, heatValue) : 0.0;
    for (std::size_t k = 0; k < gs.size(); ++k) {
        GridValue v;
        v.g = gs[k];
        if (chi != nullptr) chiLinearParameters(problem, *chi, pair, constants.freeIons, gs[k], v);
        v.chi2 += heatChi2;
        v.lattice = heatValue.lattice;
        if (magnetization != nullptr) {
            PairModel m = problem.model(s, k);
            // With g fitted to susceptibility data this is the fitted g, otherwise still gs[k], so
            // both kinds of data are judged at one g.
            m.g = {v.g, v.g, v.g};
            v.chi2 += magnetizationPart(problem, *magnetization, m);
        }
        // A NaN compares false with every number and would upset a search for the smallest chi^2,
        // while infinity orders normally.
        if (!std::isfinite(v.chi2)) v.chi2 = infinity;
        out[k] = v;
    }
}

}  // namespace vandrolik
