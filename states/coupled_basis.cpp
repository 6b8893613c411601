#include "states/coupled_basis.h"

#include <cmath>
#include <cstdint>
#include <numeric>

namespace vandrolik {

namespace {

std::int64_t factorial(int n) {
    std::int64_t f = 1;
    for (int i = 2; i <= n; ++i) f *= i;
    return f;
}

// <3/2 m1, 3/2 m2 | S M> by Racah's closed formula, with doubled projections
// (2 m1, 2 m2 odd).  Every factorial argument is an integer between 0 and 7,
// so the square of the coefficient is computed as an exact fraction: the
// alternating sum has its terms over a common denominator 6^6, which every
// product of six factorials of 0..3 divides.
double clebschGordan(int twiceM1, int twiceM2, int S, int M) {
    if (twiceM1 + twiceM2 != 2 * M) return 0;
    const int jm1 = (3 - twiceM1) / 2;  // j1 - m1
    const int jp1 = (3 + twiceM1) / 2;  // j1 + m1
    const int jm2 = (3 - twiceM2) / 2;  // j2 - m2
    const int jp2 = (3 + twiceM2) / 2;  // j2 + m2
    constexpr std::int64_t common = 6LL * 6 * 6 * 6 * 6 * 6;
    std::int64_t sum = 0;
    for (int k = 0; k <= 3; ++k) {
        // (J - j2 + m1 + k) and (J - j1 - m2 + k), with j1 = j2 = 3/2.
        const int a = S - 3 + jp1 + k;  // J - j2 + m1 + k = S - 3/2 + m1 + k
        const int b = S - 3 + jm2 + k;  // J - j1 - m2 + k = S - 3/2 - m2 + k
        const int c = 3 - S - k;        // j1 + j2 - J - k
        const int d = jm1 - k;          // j1 - m1 - k
        const int e = jp2 - k;          // j2 + m2 - k
        if (a < 0 || b < 0 || c < 0 || d < 0 || e < 0) continue;
        const std::int64_t denominator =
            factorial(k) * factorial(c) * factorial(d) * factorial(e) * factorial(a) * factorial(b);
        sum += (k % 2 == 0 ? 1 : -1) * (common / denominator);
    }
    if (sum == 0) return 0;
    // C^2 = (2J + 1) J! J! (3 - J)! / (J + 4)!  x  (J + M)! (J - M)! (j1 - m1)!
    //       (j1 + m1)! (j2 - m2)! (j2 + m2)!  x  (sum / 6^6)^2.
    std::int64_t numerator = (2LL * S + 1) * factorial(S) * factorial(S) * factorial(3 - S)
                             * factorial(S + M) * factorial(S - M) * factorial(jm1) * factorial(jp1)
                             * factorial(jm2) * factorial(jp2);
    std::int64_t denominator = factorial(S + 4);
    std::int64_t g = std::gcd(numerator, denominator);
    numerator /= g;
    denominator /= g;
    // Both sums over 6^6 reduced before squaring keep the products small.
    std::int64_t s = sum < 0 ? -sum : sum;
    std::int64_t q = common;
    g = std::gcd(s, q);
    s /= g;
    q /= g;
    numerator *= s * s;
    denominator *= q * q;
    g = std::gcd(numerator, denominator);
    numerator /= g;
    denominator /= g;
    const double magnitude =
        std::sqrt(static_cast<double>(numerator) / static_cast<double>(denominator));
    return sum < 0 ? -magnitude : magnitude;
}

std::array<CoupledState, productStateCount> makeBasis() {
    std::array<CoupledState, productStateCount> basis{};
    std::size_t n = 0;
    for (int S = 3; S >= 0; --S) {
        for (int M = S; M >= -S; --M) {
            CoupledState& state = basis[n++];
            state.S = S;
            state.M = M;
            for (int k = 1; k <= productStateCount; ++k) {
                state.components[static_cast<std::size_t>(k - 1)] =
                    clebschGordan(twiceM1Of(k), twiceM2Of(k), S, M);
            }
        }
    }
    return basis;
}

}  // namespace

const std::array<CoupledState, productStateCount>& coupledBasis() {
    static const std::array<CoupledState, productStateCount> basis = makeBasis();
    return basis;
}

}  // namespace vandrolik
