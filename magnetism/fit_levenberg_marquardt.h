// Levenberg-Marquardt minimisation of a sum of squared weighted residuals,
// with bounds on the parameters, and the covariance of the result.
//
//   chi^2(p) = sum_i r_i(p)^2,   r_i = (y_i - f_i(p)) / sigma_i
//
// The Jacobian dr/dp is taken by central differences (one-sided at a bound)
// with the step h_j = 1e-6 (|p_j| + scale_j); its columns are independent
// and are spread over threads, so the residual function must be safe to call
// from several threads at once.  A step solves (A + lambda diag A) delta =
// -J^T r, A = J^T J (Marquardt's scaling, which makes the damping
// independent of the parameters' units), clipped into the bounds; lambda
// falls tenfold after a step that lowers chi^2 and rises tenfold otherwise.
// The search ends when a step lowers chi^2 by less than 1e-12 of itself, or
// when no damping finds a lower chi^2.
//
// The covariance is A^-1 at the result over the parameters not held at a
// bound (a held one has zero variance and correlation), unscaled: it is the
// covariance of p when sigma_i are the true standard deviations; a caller
// without them multiplies it by chi^2 / (n - m).
#pragma once

#include <functional>
#include <span>
#include <vector>

namespace vandrolik {

struct LeastSquaresProblem {
    std::vector<double> start;
    std::vector<double> lower;  // -inf for none
    std::vector<double> upper;  // +inf for none
    std::vector<double> scale;  // a typical size of each parameter, > 0
    std::size_t residuals = 0;
    // r(p) into out (out.size() == residuals); non-finite values make p
    // unacceptable.
    std::function<void(std::span<const double> p, std::span<double> out)> residual;
    int threads = 1;
    int maxIterations = 200;
};

struct LeastSquaresResult {
    std::vector<double> p;
    double chi2 = 0.0;
    std::vector<double> covariance;  // m x m, row-major; NaN where not determined
    std::vector<bool> atBound;
    int iterations = 0;
};

LeastSquaresResult minimiseLeastSquares(const LeastSquaresProblem& problem);

// The standard errors sqrt(C_jj) and correlations C_jk / sqrt(C_jj C_kk)
// of an m x m covariance (row-major), each multiplied by sqrt(factor) for
// the errors; zero variance gives error 0 and correlation 0 off the
// diagonal.
void errorsAndCorrelation(std::span<const double> covariance, std::size_t m, double factor,
                          std::vector<double>& errors, std::vector<double>& correlation);

}  // namespace vandrolik
