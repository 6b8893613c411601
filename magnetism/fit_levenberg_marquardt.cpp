/*
 * Works on one current point, res.p, whose residuals r and sum res.chi2 are kept in step with it.
 * Each iteration takes a Jacobian there, forms the normal equations once, then tries steps with
 * growing damping until one lowers the sum. After the loop the Jacobian is taken again, at the
 * final point, for the covariance. The same linear solver serves the steps and the covariance;
 * errors and correlations are derived separately from a finished matrix.
 */
#include "magnetism/fit_levenberg_marquardt.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "magnetism/parallel_chunks.h"

namespace vandrolik {

namespace {

// A NaN or overflowing sum becomes infinity, which the test chi2 < res.chi2 never accepts as a
// step.
double sumOfSquares(std::span<const double> r) {
    double s = 0.0;
    for (const double v : r) s += v * v;
    return std::isfinite(s) ? s : std::numeric_limits<double>::infinity();
}

// Solves a x = b for the k x k matrix a (row-major), by Gaussian elimination
// with partial pivoting; false when singular to 1e-14 of the largest
// diagonal element.
bool solveLinear(std::size_t k, std::vector<double> a, std::vector<double>& b) {
    double big = 0.0;
    for (std::size_t i = 0; i < k; ++i) big = std::max(big, std::fabs(a[i * k + i]));
    for (std::size_t c = 0; c < k; ++c) {
        std::size_t p = c;
        for (std::size_t i = c + 1; i < k; ++i)
            if (std::fabs(a[i * k + c]) > std::fabs(a[p * k + c])) p = i;
        // Written as a negated > so that a NaN pivot and an all-zero matrix (0 > 0) count as
        // singular too. On false, b may already be partly changed.
        if (!(std::fabs(a[p * k + c]) > 1e-14 * big)) return false;
        if (p != c) {
            for (std::size_t j = 0; j < k; ++j) std::swap(a[p * k + j], a[c * k + j]);
            std::swap(b[p], b[c]);
        }
        for (std::size_t i = c + 1; i < k; ++i) {
            const double f = a[i * k + c] / a[c * k + c];
            for (std::size_t j = c; j < k; ++j) a[i * k + j] -= f * a[c * k + j];
            b[i] -= f * b[c];
        }
    }
    // Back substitution runs from the last row, since row i needs the solved b[j] of every j > i.
    // For rows (2, 1) and (1, 3) with b = (3, 5), elimination leaves 2.5 x1 = 3.5, so x1 = 1.4 and
    // x0 = (3 - 1.4) / 2 = 0.8.
    for (std::size_t i = k; i-- > 0;) {
        double v = b[i];
        for (std::size_t j = i + 1; j < k; ++j) v -= a[i * k + j] * b[j];
        b[i] = v / a[i * k + i];
    }
    return true;
}

struct Linearisation {
    std::vector<double> jacobian;  // residuals x m, column j at j * residuals
};

Linearisation linearise(const LeastSquaresProblem& pr, std::span<const double> p) {
    const std::size_t m = p.size();
    const std::size_t n = pr.residuals;
    Linearisation lin;
    lin.jacobian.assign(n * m, 0.0);
    // Each chunk has its own point and buffers and writes only its own columns of the Jacobian.
    forEachChunk(m, 1, pr.threads, [&](std::size_t begin, std::size_t end) {
        std::vector<double> q(p.begin(), p.end());
        std::vector<double> plus(n), minus(n);
        for (std::size_t j = begin; j < end; ++j) {
            const double h = 1e-6 * (std::fabs(p[j]) + pr.scale[j]);
            double up = std::min(p[j] + h, pr.upper[j]);
            double down = std::max(p[j] - h, pr.lower[j]);
            q[j] = up;
            pr.residual(q, plus);
            q[j] = down;
            pr.residual(q, minus);
            q[j] = p[j];
            // The width is what clipping leaves, not 2h: at p = 2 = upper with scale 1, h is 3e-6,
            // up stays 2 and the width is about 3e-6. Equal bounds leave no width, and the column
            // becomes zero.
            const double width = up - down;
            for (std::size_t i = 0; i < n; ++i)
                lin.jacobian[j * n + i] = width > 0.0 ? (plus[i] - minus[i]) / width : 0.0;
        }
    });
    return lin;
}

// The covariance A^-1 at res.p over the parameters away from their bounds,
// into res.covariance and res.atBound.
void covarianceAtResult(const LeastSquaresProblem& pr, LeastSquaresResult& res) {
    const std::size_t m = res.p.size();
    const std::size_t n = pr.residuals;
    res.atBound.assign(m, false);
    res.covariance.assign(m * m, 0.0);
    const Linearisation lin = linearise(pr, res.p);
    std::vector<std::size_t> inside;
    for (std::size_t j = 0; j < m; ++j) {
        res.atBound[j] = res.p[j] <= pr.lower[j] || res.p[j] >= pr.upper[j];
        if (!res.atBound[j]) inside.push_back(j);
    }
    // ak is J^T J over the inside parameters only; inside[x] maps its row x back to the full
    // matrix, where the rows and columns of parameters at a bound stay zero.
    const std::size_t k = inside.size();
    std::vector<double> ak(k * k);
    for (std::size_t x = 0; x < k; ++x)
        for (std::size_t y = 0; y < k; ++y) {
            double t = 0.0;
            for (std::size_t i = 0; i < n; ++i)
                t += lin.jacobian[inside[x] * n + i] * lin.jacobian[inside[y] * n + i];
            ak[x * k + y] = t;
        }
    // Solving against unit vector c gives column c of the inverse. solveLinear takes its matrix by
    // value, so ak is intact for the next column. Whether it is singular depends on ak alone, so
    // either every column is solved or the whole inside block is NaN.
    for (std::size_t c = 0; c < k; ++c) {
        std::vector<double> e(k, 0.0);
        e[c] = 1.0;
        const bool solved = solveLinear(k, ak, e);
        for (std::size_t x = 0; x < k; ++x)
            res.covariance[inside[x] * m + inside[c]] =
                solved ? e[x] : std::numeric_limits<double>::quiet_NaN();
    }
}

}  // namespace

LeastSquaresResult minimiseLeastSquares(const LeastSquaresProblem& pr) {
    const std::size_t m = pr.start.size();
    const std::size_t n = pr.residuals;
    LeastSquaresResult res;
    res.p = pr.start;
    // The differences and the held test below expect a point within its bounds, so the start is
    // pulled in first.
    for (std::size_t j = 0; j < m; ++j) res.p[j] = std::clamp(res.p[j], pr.lower[j], pr.upper[j]);
    std::vector<double> r(n), trial(n);
    pr.residual(res.p, r);
    res.chi2 = sumOfSquares(r);
    double lambda = 1e-3;
    std::vector<double> a(m * m), g(m), q(m);
    for (res.iterations = 0; res.iterations < pr.maxIterations && m > 0; ++res.iterations) {
        const Linearisation lin = linearise(pr, res.p);
        for (std::size_t j = 0; j < m; ++j) {
            double s = 0.0;
            for (std::size_t i = 0; i < n; ++i) s += lin.jacobian[j * n + i] * r[i];
            // g is minus half the gradient of chi^2, so its sign is the direction in which
            // parameter j alone would descend; the held test reads it that way.
            g[j] = -s;
            for (std::size_t k = 0; k <= j; ++k) {
                double t = 0.0;
                for (std::size_t i = 0; i < n; ++i)
                    t += lin.jacobian[j * n + i] * lin.jacobian[k * n + i];
                a[j * m + k] = t;
                a[k * m + j] = t;
            }
        }
        // A parameter at a bound that the descent would push outwards is
        // held there for this step, and the others move without it (a step
        // of all that is then clipped would not be a descent step).
        std::vector<bool> held(m, false);
        for (std::size_t j = 0; j < m; ++j)
            held[j] =
                (res.p[j] <= pr.lower[j] && g[j] < 0.0) || (res.p[j] >= pr.upper[j] && g[j] > 0.0);
        bool lowered = false;
        double gain = 0.0;
        // From the initial 1e-3, about fifteen failed tries in a row reach this limit and end the
        // search.
        while (lambda < 1e12) {
            // Each try starts from the undamped a, so that damping does not pile up from one
            // lambda to the next.
            std::vector<double> damped = a;
            std::vector<double> delta = g;
            for (std::size_t j = 0; j < m; ++j) {
                if (held[j]) {
                    for (std::size_t k = 0; k < m; ++k) damped[j * m + k] = damped[k * m + j] = 0.0;
                    damped[j * m + j] = 1.0;
                    delta[j] = 0.0;
                    continue;
                }
                // A parameter that moves nothing gets a unit diagonal, so
                // that the system stays solvable and it does not move.
                const double d = a[j * m + j] > 0.0 ? a[j * m + j] : 1.0;
                damped[j * m + j] = a[j * m + j] + lambda * d;
            }
            if (solveLinear(m, damped, delta)) {
                for (std::size_t j = 0; j < m; ++j)
                    q[j] = std::clamp(res.p[j] + delta[j], pr.lower[j], pr.upper[j]);
                pr.residual(q, trial);
                const double chi2 = sumOfSquares(trial);
                if (chi2 < res.chi2) {
                    // gain has to be taken before res.chi2 is overwritten. The swap below makes r
                    // the residuals at the new res.p, so the next gradient needs no extra call.
                    gain = res.chi2 - chi2;
                    res.p = q;
                    res.chi2 = chi2;
                    r.swap(trial);
                    // The floor keeps lambda away from zero, from which multiplying by ten could
                    // not raise it again.
                    lambda = std::max(lambda / 10.0, 1e-12);
                    lowered = true;
                    break;
                }
            }
            lambda *= 10.0;
        }
        // Once chi^2 is exactly 0 no trial can be lower, and the next iteration ends here through
        // lowered.
        if (!lowered || gain <= 1e-12 * res.chi2) break;
    }

    covarianceAtResult(pr, res);
    return res;
}

// The factor scales only the errors, as it cancels in a correlation. Variances 4 and 9 with
// covariance 3 and factor 4 give errors 4 and 6 and correlation 3 / 6 = 0.5. A NaN variance
// carries over to its error and its off-diagonal correlations.
void errorsAndCorrelation(std::span<const double> c, std::size_t m, double factor,
                          std::vector<double>& errors, std::vector<double>& correlation) {
    errors.assign(m, 0.0);
    correlation.assign(m * m, 0.0);
    for (std::size_t j = 0; j < m; ++j) errors[j] = std::sqrt(c[j * m + j] * factor);
    for (std::size_t j = 0; j < m; ++j)
        for (std::size_t k = 0; k < m; ++k) {
            const double v = c[j * m + j] * c[k * m + k];
            if (j == k)
                correlation[j * m + k] = v > 0.0 ? 1.0 : 0.0;
            else if (v > 0.0)
                correlation[j * m + k] = c[j * m + k] / std::sqrt(v);
            else if (std::isnan(v))
                correlation[j * m + k] = v;
        }
}

}  // namespace vandrolik
