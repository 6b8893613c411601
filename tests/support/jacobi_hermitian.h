// Independent reference eigenvalues for the tests of the Hermitian
// eigen-solver, header-only and shared by the eigenvalue tests, the
// eigenvector tests and any later test of the solver.
//
// It shares no step with the solver: the Hermitian matrix A = X + iY of
// order n is embedded in the real symmetric matrix M = [[X, -Y], [Y, X]] of
// order 2n, and M is diagonalised by cyclic Jacobi rotations.  If A v = lv
// with v = a + ib, then M (a, b) = l (a, b) and M (-b, a) = l (-b, a), so M
// has every eigenvalue of A twice.  Jacobi rotations are orthogonal
// similarity transformations, each computed in the stable way, so the
// eigenvalues come out with an error of a small multiple of 2n times the
// rounding unit times the largest eigenvalue in modulus.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace vandrolik::test {

// Eigenvalues, ascending, of the real symmetric matrix a of order size
// (full storage, either orientation).  Real is double, or long double for a
// reference carried with more digits and a wider exponent range.
template <typename Real>
std::vector<Real> jacobiSymmetricEigenvalues(std::vector<Real> a, std::size_t size) {
    auto at = [&a, size](std::size_t i, std::size_t j) -> Real& { return a[j * size + i]; };

    for (int sweep = 0; sweep < 100; ++sweep) {
        bool rotated = false;
        for (std::size_t p = 0; p + 1 < size; ++p) {
            for (std::size_t q = p + 1; q < size; ++q) {
                const Real apq = at(p, q);
                if (apq == 0) continue;
                const Real app = at(p, p);
                const Real aqq = at(q, q);
                // An element so small that 100 times it changes neither
                // diagonal element is below their rounding: drop it.
                if (std::abs(app) + 100 * std::abs(apq) == std::abs(app)
                    && std::abs(aqq) + 100 * std::abs(apq) == std::abs(aqq)) {
                    at(p, q) = 0;
                    at(q, p) = 0;
                    continue;
                }
                rotated = true;
                // t = tan(phi) of the rotation that zeroes (p, q), the root of
                // t^2 + 2*theta*t - 1 = 0 of smaller modulus.
                const Real theta = (aqq - app) / (2 * apq);
                Real t;
                if (std::abs(theta) > Real(1e150)) {
                    t = 1 / (2 * theta);
                } else {
                    t = 1 / (std::abs(theta) + std::sqrt(theta * theta + 1));
                    if (theta < 0) t = -t;
                }
                const Real c = 1 / std::sqrt(t * t + 1);
                const Real s = t * c;
                for (std::size_t k = 0; k < size; ++k) {
                    if (k == p || k == q) continue;
                    const Real akp = at(k, p);
                    const Real akq = at(k, q);
                    at(k, p) = c * akp - s * akq;
                    at(k, q) = s * akp + c * akq;
                    at(p, k) = at(k, p);
                    at(q, k) = at(k, q);
                }
                at(p, p) = app - t * apq;
                at(q, q) = aqq + t * apq;
                at(p, q) = 0;
                at(q, p) = 0;
            }
        }
        if (!rotated) break;
    }

    std::vector<Real> w(size);
    for (std::size_t k = 0; k < size; ++k) w[k] = at(k, k);
    std::sort(w.begin(), w.end());
    return w;
}

// Eigenvalues, ascending, of the Hermitian matrix a of order n (full n x n
// storage, column-major, 0-based), from its real embedding: each eigenvalue
// of the embedding comes twice, and the mean of each pair is returned.
inline std::vector<double> jacobiHermitianEigenvalues(const std::vector<std::complex<double>>& a,
                                                      std::size_t n) {
    const std::size_t size = 2 * n;
    std::vector<double> m(size * size);
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::complex<double> z = a[j * n + i];
            m[j * size + i] = z.real();
            m[(j + n) * size + (i + n)] = z.real();
            m[j * size + (i + n)] = z.imag();
            m[(j + n) * size + i] = -z.imag();
        }
    }
    const std::vector<double> pairs = jacobiSymmetricEigenvalues(m, size);
    std::vector<double> w(n);
    for (std::size_t k = 0; k < n; ++k) w[k] = 0.5 * (pairs[2 * k] + pairs[2 * k + 1]);
    return w;
}

}  // namespace vandrolik::test
