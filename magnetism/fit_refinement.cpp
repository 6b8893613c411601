/*
 * Refines chosen grid points into minima of the full model by a bounded least-squares run from
 * each, then sorts them and drops repeats. Each run packs the free parameters into a vector in the
 * order of freeParameters(); the residual function unpacks it onto a copy of the start, so fixed
 * parameters keep their starting values. tie() has to follow each unpacking, or D2 and r2 would
 * stay behind while D and r move.
 */
#include "magnetism/fit_refinement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "magnetism/fit_full_model.h"
#include "magnetism/fit_levenberg_marquardt.h"

namespace vandrolik {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// A typical size of each parameter, for the difference steps and for
// telling two minima apart.
double scaleOf(FreeParameter p) {
    switch (p) {
        case FreeParameter::J:
        case FreeParameter::D:
        case FreeParameter::D2:
        case FreeParameter::g:
            return 1.0;
        case FreeParameter::r:
        case FreeParameter::r2:
            return 0.1;
        case FreeParameter::tip:
            return 1e-3;
        case FreeParameter::impurity:
            return 0.01;
        case FreeParameter::lattice:
            return 1e-4;
    }
    return 1.0;
}

// D2 and r2 follow D and r unless they have values of their own.
void tie(const FitProblem& problem, FitValues& v) {
    if (problem.follows(axisD2)) v.model.D2 = v.model.D1;
    if (problem.follows(axisR2)) v.model.r2 = v.model.r1;
}

bool same(const FitMinimum& a, const FitMinimum& b) {
    return std::ranges::all_of(a.free, [&](FreeParameter p) {
        // The scale keeps the tolerance above zero for values near zero: D = 2 allows 1e-3 * (2 +
        // 1) = 0.003, r = 0 allows 1e-3 * 0.1 = 0.0001.
        const double x = a.values.get(p);
        const double y = b.values.get(p);
        return std::fabs(x - y) <= 1e-3 * (std::fabs(x) + scaleOf(p));
    });
}

}  // namespace

bool weighted(const FitProblem& problem) {
    return std::all_of(problem.data.begin(), problem.data.end(),
                       [](const DataSet& d) { return d.hasSigma; });
}

FitValues gridPointValues(const FitProblem& problem, std::size_t i, const GridValue& value) {
    const std::size_t ng = problem.values[axisG].size();
    FitValues v;
    // g runs fastest in the grid, so the quotient is the level set and the remainder the g index:
    // point 17 with 3 g values is set 5, g index 2.
    v.model = problem.model(i / ng, i % ng);
    // The g stored with the grid value takes the place of the axis's own, since it may have been
    // solved from the data.
    v.model.g = {value.g, value.g, value.g};
    v.tip = value.tip;
    v.impurity = value.impurity;
    v.lattice = value.lattice;
    return v;
}

std::vector<FitMinimum> refineMinima(const FitProblem& problem, std::span<const GridValue> grid,
                                     std::span<const std::size_t> from, int threads) {
    const std::vector<FreeParameter> free = freeParameters(problem);
    const std::size_t m = free.size();
    const std::size_t n = problem.points();
    // The counts are unsigned, so a plain subtraction would wrap to a huge number when there are
    // fewer points than parameters.
    const std::size_t dof = n > m ? n - m : 0;
    std::vector<FitMinimum> found;
    for (const std::size_t i : from) {
        const FitValues start = gridPointValues(problem, i, grid[i]);
        LeastSquaresProblem lsq;
        lsq.residuals = n;
        lsq.threads = threads;
        for (const FreeParameter p : free) {
            lsq.start.push_back(start.get(p));
            lsq.scale.push_back(scaleOf(p));
            // g, impurity and lattice may not go below 0, and impurity, a fraction, not above 1;
            // the other parameters, tip among them, are unbounded.
            lsq.lower.push_back(p == FreeParameter::g || p == FreeParameter::impurity
                                        || p == FreeParameter::lattice
                                    ? 0.0
                                    : -infinity);
            lsq.upper.push_back(p == FreeParameter::impurity ? 1.0 : infinity);
        }
        // Each call works on its own copy of the start, so calls made from several threads write
        // to no shared values here.
        lsq.residual = [&](std::span<const double> q, std::span<double> out) {
            FitValues v = start;
            for (std::size_t j = 0; j < m; ++j) v.set(free[j], q[j]);
            tie(problem, v);
            fullResiduals(problem, v, out);
        };
        const LeastSquaresResult r = minimiseLeastSquares(lsq);
        FitMinimum f;
        f.values = start;
        for (std::size_t j = 0; j < m; ++j) f.values.set(free[j], r.p[j]);
        tie(problem, f.values);
        f.free = free;
        f.chi2 = r.chi2;
        f.dof = dof;
        f.gridPoint = i;
        // With sigmas the covariance stands as it is. Without them it is scaled by chi2 / dof, so
        // chi2 = 12 at dof = 6 gives a factor of 2; at dof = 0 the factor is 0 instead of a
        // division by zero.
        const double factor =
            weighted(problem) ? 1.0 : (dof > 0 ? r.chi2 / static_cast<double>(dof) : 0.0);
        errorsAndCorrelation(r.covariance, m, factor, f.errors, f.correlation);
        found.push_back(std::move(f));
    }
    // Sorting before the duplicates are dropped means that the copy kept is the one with the
    // lowest chi2; equal ones stay in the order of from.
    std::stable_sort(found.begin(), found.end(),
                     [](const FitMinimum& a, const FitMinimum& b) { return a.chi2 < b.chi2; });
    std::vector<FitMinimum> distinct;
    for (FitMinimum& f : found)
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const FitMinimum& d) { return same(d, f); }))
            distinct.push_back(std::move(f));
    return distinct;
}

}  // namespace vandrolik
