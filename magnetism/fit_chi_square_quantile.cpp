#include "magnetism/fit_chi_square_quantile.h"

#include <cmath>

namespace vandrolik {

namespace {

// The regularised lower incomplete gamma function P(a, x), a > 0, x >= 0.
double lowerGammaRatio(double a, double x) {
    if (x <= 0.0) return 0.0;
    // x^a e^-x / Gamma(a), the factor in front of both expansions.
    const double front = std::exp(a * std::log(x) - x - std::lgamma(a));
    if (x < a + 1.0) {
        // P = front * sum_k x^k / (a (a+1) ... (a+k)): terms fall from k ~ x.
        double term = 1.0 / a;
        double sum = term;
        for (int k = 1; k < 1000; ++k) {
            term *= x / (a + k);
            sum += term;
            if (term < sum * 1e-17) break;
        }
        return front * sum;
    }
    // Q = 1 - P = front * 1/(x + 1 - a - 1(1-a)/(x + 3 - a - 2(2-a)/(x + 5 - a - ...))),
    // evaluated by the modified Lentz method.
    const double tiny = 1e-300;
    double b = x + 1.0 - a;
    double c = 1.0 / tiny;
    double d = 1.0 / b;
    double h = d;
    for (int k = 1; k < 1000; ++k) {
        const double an = -k * (k - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1.0) < 1e-16) break;
    }
    return 1.0 - front * h;
}

}  // namespace

double chiSquareProbability(int nu, double x) { return lowerGammaRatio(0.5 * nu, 0.5 * x); }

double chiSquareQuantile(int nu, double p) {
    double lo = 0.0;
    double hi = nu + 10.0;
    while (chiSquareProbability(nu, hi) < p) hi *= 2.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid == lo || mid == hi) break;
        if (chiSquareProbability(nu, mid) < p)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

}  // namespace vandrolik
