#include "magnetism/fit_bounded_least_squares.h"

#include <cmath>
#include <limits>

namespace vandrolik {

namespace {

constexpr int M = maxBoundedUnknowns;

// Solves the k x k system s x = r (s symmetric positive semi-definite) by
// Gaussian elimination with partial pivoting; false when a pivot is below
// 1e-13 of the matrix's largest diagonal element.
bool solveSmall(int k, std::array<std::array<double, M>, M> s, std::array<double, M> r,
                std::array<double, M>& x) {
    double scale = 0.0;
    for (int i = 0; i < k; ++i) scale = std::fmax(scale, std::fabs(s[i][i]));
    if (!(scale > 0.0)) return k == 0;
    for (int c = 0; c < k; ++c) {
        int p = c;
        for (int i = c + 1; i < k; ++i)
            if (std::fabs(s[i][c]) > std::fabs(s[p][c])) p = i;
        if (!(std::fabs(s[p][c]) > 1e-13 * scale)) return false;
        std::swap(s[p], s[c]);
        std::swap(r[p], r[c]);
        for (int i = c + 1; i < k; ++i) {
            const double f = s[i][c] / s[c][c];
            for (int j = c; j < k; ++j) s[i][j] -= f * s[c][j];
            r[i] -= f * r[c];
        }
    }
    for (int i = k - 1; i >= 0; --i) {
        double v = r[i];
        for (int j = i + 1; j < k; ++j) v -= s[i][j] * x[j];
        x[i] = v / s[i][i];
    }
    return true;
}

}  // namespace

BoundedSolution solveBoundedLeastSquares(const BoundedProblem& p) {
    const int m = p.m;
    const std::size_t n = p.y.size();
    // The normal equations' sums, formed once: g = A^T W A, h = A^T W y.
    std::array<std::array<double, M>, M> g{};
    std::array<double, M> h{};
    double yy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double wy = p.w[i] * p.y[i];
        yy += wy * p.y[i];
        for (int j = 0; j < m; ++j) {
            const double wa = p.w[i] * p.a[j][i];
            h[j] += wa * p.y[i];
            for (int l = 0; l <= j; ++l) g[j][l] += wa * p.a[l][i];
        }
    }
    for (int j = 0; j < m; ++j)
        for (int l = j + 1; l < m; ++l) g[j][l] = g[l][j];

    BoundedSolution best;
    double bestForm = std::numeric_limits<double>::infinity();
    int splits = 1;
    for (int j = 0; j < m; ++j) splits *= 3;
    for (int split = 0; split < splits; ++split) {
        // Digit j of split in base 3: 0 free, 1 at the lower bound, 2 at the upper.
        std::array<int, M> state{};
        std::array<double, M> x{};
        bool possible = true;
        for (int j = 0, s = split; j < m; ++j, s /= 3) {
            state[j] = s % 3;
            if (state[j] == 1) x[j] = p.lower[j];
            if (state[j] == 2) x[j] = p.upper[j];
            if (state[j] != 0 && !std::isfinite(x[j])) possible = false;
        }
        if (!possible) continue;
        std::array<int, M> free{};
        int k = 0;
        for (int j = 0; j < m; ++j)
            if (state[j] == 0) free[k++] = j;
        std::array<std::array<double, M>, M> s{};
        std::array<double, M> r{};
        for (int a = 0; a < k; ++a) {
            r[a] = h[free[a]];
            for (int j = 0; j < m; ++j)
                if (state[j] != 0) r[a] -= g[free[a]][j] * x[j];
            for (int b = 0; b < k; ++b) s[a][b] = g[free[a]][free[b]];
        }
        std::array<double, M> xf{};
        if (!solveSmall(k, s, r, xf)) continue;
        for (int a = 0; a < k; ++a) {
            x[free[a]] = xf[a];
            if (!(xf[a] >= p.lower[free[a]] && xf[a] <= p.upper[free[a]])) possible = false;
        }
        if (!possible) continue;
        // Compared through the quadratic form; the minimum over the box is
        // unique, so an unconstrained minimum inside the box ends the search.
        double q = yy;
        for (int j = 0; j < m; ++j) {
            q -= 2.0 * h[j] * x[j];
            for (int l = 0; l < m; ++l) q += x[j] * g[j][l] * x[l];
        }
        if (q < bestForm) {
            best.x = x;
            bestForm = q;
        }
        if (split == 0) break;
    }
    // The sum from the residuals themselves, not from the normal equations'
    // sums, which lose digits to cancellation when the fit is close.
    best.chi2 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        double f = 0.0;
        for (int j = 0; j < m; ++j) f += p.a[j][i] * best.x[j];
        const double d = p.y[i] - f;
        best.chi2 += p.w[i] * d * d;
    }
    return best;
}

}  // namespace vandrolik
