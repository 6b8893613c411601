#include <cmath>
#include <cstddef>
#include <numbers>

#include "magnetism/powder_quadrature.h"

namespace vandrolik {

namespace {

// The Legendre polynomial P_n at x and its derivative, by the three-term
// recurrence (k + 1) P_{k+1} = (2k + 1) x P_k - k P_{k-1}.
void legendre(int n, double x, double& value, double& derivative) {
    double previous = 1.0;
    double current = x;
    for (int k = 1; k < n; ++k) {
        const double next = ((2.0 * k + 1.0) * x * current - k * previous) / (k + 1.0);
        previous = current;
        current = next;
    }
    value = current;
    derivative = n * (x * current - previous) / (x * x - 1.0);
}

}  // namespace

std::vector<WeightedDirection> octantQuadrature(int N) {
    // The positive nodes of the Gauss-Legendre rule of order 2N, by Newton's
    // method from the usual first guesses cos(pi (i - 1/4) / (2N + 1/2)),
    // with the rule's weights 2 / ((1 - u^2) P'(u)^2): those of the positive
    // half sum to 1, the length of [0, 1].
    const int order = 2 * N;
    std::vector<double> u(static_cast<std::size_t>(N));
    std::vector<double> wu(static_cast<std::size_t>(N));
    for (int i = 1; i <= N; ++i) {
        double x = std::cos(std::numbers::pi * (i - 0.25) / (order + 0.5));
        double value = 0.0;
        double derivative = 1.0;
        for (int step = 0; step < 100; ++step) {
            legendre(order, x, value, derivative);
            const double dx = value / derivative;
            x -= dx;
            if (std::abs(dx) <= 1e-16) break;
        }
        legendre(order, x, value, derivative);
        u[static_cast<std::size_t>(i - 1)] = x;
        wu[static_cast<std::size_t>(i - 1)] = 2.0 / ((1.0 - x * x) * derivative * derivative);
    }
    std::vector<WeightedDirection> rule;
    rule.reserve(static_cast<std::size_t>(N) * static_cast<std::size_t>(N));
    for (int i = 0; i < N; ++i) {
        const double cosTheta = u[static_cast<std::size_t>(i)];
        const double sinTheta = std::sqrt((1.0 - cosTheta) * (1.0 + cosTheta));
        for (int j = 0; j < N; ++j) {
            const double phi = (j + 0.5) * (std::numbers::pi / 2.0) / N;
            rule.push_back({{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta},
                            wu[static_cast<std::size_t>(i)] / N});
        }
    }
    return rule;
}

}  // namespace vandrolik
