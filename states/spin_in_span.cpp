#include "states/spin_in_span.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "states/coupled_basis.h"

namespace vandrolik {

namespace {

using Complex = std::complex<double>;
constexpr std::size_t n16 = productStateCount;

// Elements of P S^2 P below this (S^2 is at most 12) are zero: the
// rotations have reached the rounding of the sums.
constexpr double negligible = 1e-13;
constexpr int largestSweeps = 64;
constexpr double sameValue = 1e-9;

// S^2 z = sum over |S, M> of S (S + 1) |S, M> <S, M|z>.
ComplexVector squaredSpinTimes(const ComplexVector& z) {
    ComplexVector out{};
    for (const CoupledState& c : coupledBasis()) {
        Complex projection{};
        for (std::size_t k = 0; k < n16; ++k) projection += c.components[k] * z[k];
        if (projection == Complex{}) continue;
        projection *= static_cast<double>(c.S * (c.S + 1));
        for (std::size_t k = 0; k < n16; ++k) out[k] += c.components[k] * projection;
    }
    return out;
}

// Replaces (u_p, u_q) by c u_p - s w, s u_p + c w with w = u_q phase.
void rotate(ComplexVector& p, ComplexVector& q, double c, double s, Complex phase) {
    for (std::size_t k = 0; k < n16; ++k) {
        const Complex w = q[k] * phase;
        const Complex up = p[k];
        p[k] = (c * up) - (s * w);
        q[k] = (s * up) + (c * w);
    }
}

}  // namespace

// The cyclic Jacobi method on the vectors themselves: each rotation of a
// pair (u_p, u_q) zeroes the element a_pq = <u_p|S^2|u_q> of the part of
// S^2 in the span.  With a_pq = r e^{i phi}, w = e^{-i phi} u_q makes the
// element real, r, and the real rotation by theta with
// tan 2 theta = 2 r / (a_qq - a_pp) removes it.  The vectors S^2 u turn
// with the vectors, so every element is an inner product of the current
// ones.
void spinEigenstatesInSpan(std::span<ComplexVector> basis) {
    const std::size_t n = basis.size();
    if (n < 2) return;
    std::array<ComplexVector, n16> spun{};
    for (std::size_t i = 0; i < n; ++i) spun[i] = squaredSpinTimes(basis[i]);
    for (int sweep = 0; sweep < largestSweeps; ++sweep) {
        bool rotated = false;
        for (std::size_t p = 0; p + 1 < n; ++p) {
            for (std::size_t q = p + 1; q < n; ++q) {
                const Complex apq = inner(basis[p], spun[q]);
                const double r = std::abs(apq);
                if (!(r > negligible)) continue;
                rotated = true;
                const double app = inner(basis[p], spun[p]).real();
                const double aqq = inner(basis[q], spun[q]).real();
                const double theta = 0.5 * std::atan2(2 * r, aqq - app);
                const double c = std::cos(theta);
                const double s = std::sin(theta);
                const Complex phase = std::conj(apq) / r;
                rotate(basis[p], basis[q], c, s, phase);
                rotate(spun[p], spun[q], c, s, phase);
            }
        }
        if (!rotated) break;
    }
    std::array<double, n16> value{};
    for (std::size_t i = 0; i < n; ++i) value[i] = inner(basis[i], spun[i]).real();
    std::array<std::size_t, n16> order{};
    std::iota(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), 0);
    // Values equal but for the rounding of the sums keep the order given.
    for (std::size_t i = 0; i < n; ++i) value[i] = std::nearbyint(value[i] / sameValue);
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n),
                     [&](std::size_t a, std::size_t b) { return value[a] < value[b]; });
    std::array<ComplexVector, n16> sorted{};
    for (std::size_t i = 0; i < n; ++i) sorted[i] = basis[order[i]];
    std::copy(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n), basis.begin());
}

}  // namespace vandrolik
