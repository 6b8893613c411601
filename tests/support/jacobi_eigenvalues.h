// Eigenvalues of a small real symmetric matrix by the cyclic Jacobi method.
//
// Each rotation in the plane (p, q) annihilates the element (p, q); sweeps over
// all pairs p < q repeat until the off-diagonal part is negligible against the
// whole matrix.  Slow and simple, but accurate to a few ulps of the matrix
// norm, which makes it a reference for tests.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace vandrolik::test {

// a holds the n x n symmetric matrix, element (i, j) at a[i + n*j] (0-based;
// the layout does not matter for a symmetric matrix).  Returns the eigenvalues
// in ascending order.
template <std::size_t n>
std::array<double, n> jacobiEigenvalues(std::array<double, n * n> a) {
    auto at = [&a](std::size_t i, std::size_t j) -> double& { return a[i + n * j]; };

    double norm2 = 0.0;
    for (double x : a) norm2 += x * x;
    const double eps = std::numeric_limits<double>::epsilon();

    for (int sweep = 0; sweep < 100; ++sweep) {
        double off2 = 0.0;
        for (std::size_t p = 0; p < n; ++p)
            for (std::size_t q = p + 1; q < n; ++q) off2 += at(p, q) * at(p, q);
        if (off2 <= eps * eps * eps * norm2) break;

        for (std::size_t p = 0; p < n; ++p) {
            for (std::size_t q = p + 1; q < n; ++q) {
                if (at(p, q) == 0.0) continue;
                // t = tan of the rotation angle, the smaller root of
                // t^2 + 2 t theta - 1 = 0, so that |angle| <= pi/4.
                const double theta = (at(q, q) - at(p, p)) / (2.0 * at(p, q));
                const double t = (theta >= 0.0 ? 1.0 : -1.0)
                                 / (std::abs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                for (std::size_t k = 0; k < n; ++k) {  // columns p and q
                    const double akp = at(k, p);
                    const double akq = at(k, q);
                    at(k, p) = c * akp - s * akq;
                    at(k, q) = s * akp + c * akq;
                }
                for (std::size_t k = 0; k < n; ++k) {  // rows p and q
                    const double apk = at(p, k);
                    const double aqk = at(q, k);
                    at(p, k) = c * apk - s * aqk;
                    at(q, k) = s * apk + c * aqk;
                }
                at(p, q) = 0.0;  // zero by the choice of t, up to rounding
                at(q, p) = 0.0;
            }
        }
    }

    std::array<double, n> w;
    for (std::size_t k = 0; k < n; ++k) w[k] = at(k, k);
    std::sort(w.begin(), w.end());
    return w;
}

}  // namespace vandrolik::test
