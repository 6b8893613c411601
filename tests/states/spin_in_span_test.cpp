#include "states/spin_in_span.h"

#include <cmath>
#include <complex>
#include <vector>

#include <gtest/gtest.h>

#include "states/coupled_basis.h"
#include "states/level_state.h"

namespace vandrolik {
namespace {

using Complex = std::complex<double>;

ComplexVector product(int twiceM1, int twiceM2) {
    ComplexVector v{};
    v[static_cast<std::size_t>(productIndex(twiceM1, twiceM2) - 1)] = 1;
    return v;
}

ComplexVector coupled(int S, int M) {
    ComplexVector v{};
    for (const CoupledState& c : coupledBasis()) {
        if (c.S != S || c.M != M) continue;
        for (std::size_t k = 0; k < v.size(); ++k) v[k] = c.components[k];
    }
    return v;
}

// Orthonormal mixtures of the vectors: u_i = sum_j c_ij v_j with complex
// c_ij that depend on the seed, made orthonormal in order.
std::vector<ComplexVector> mixed(const std::vector<ComplexVector>& v, double seed) {
    std::vector<ComplexVector> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        ComplexVector u{};
        for (std::size_t j = 0; j < v.size(); ++j) {
            const double a = seed * static_cast<double>((3 * i) + (5 * j) + 1);
            const Complex c(std::cos(a), std::sin(1.7 * a));
            for (std::size_t k = 0; k < u.size(); ++k) u[k] += c * v[j][k];
        }
        for (const ComplexVector& w : out) {
            const Complex d = inner(w, u);
            for (std::size_t k = 0; k < u.size(); ++k) u[k] -= d * w[k];
        }
        const double n = std::sqrt(squaredNorm(u));
        for (Complex& x : u) x /= n;
        out.push_back(u);
    }
    return out;
}

LevelState stateOf(const ComplexVector& v) {
    ProductVector re{};
    ProductVector im{};
    for (std::size_t k = 0; k < v.size(); ++k) {
        re[k] = v[k].real();
        im[k] = v[k].imag();
    }
    return describeLevel(re, im);
}

// Whatever mixture of a span is given, the vectors returned are the
// eigenstates of the part of S^2 in it, lowest first: the same states (up
// to a phase) for every mixture, spanning the same space.  The closed
// forms: |S, M> where the span is one of coupled states; (|ab> -+ |ba>) /
// sqrt(2) for a product state of m1 - m2 = 1 and its exchange (S = 2, 3);
// on |3/2, -1/2>, |1/2, 1/2> the matrix [[6, 2 sqrt 3], [2 sqrt 3, 8]],
// whose eigenvalues are 7 -+ sqrt 13.
TEST(SpinInSpan, GivesTheEigenstatesOfSquaredSpinWithinTheSpan) {
    const struct {
        const char* what;
        std::vector<ComplexVector> span;
        std::vector<double> S2, P12;
    } cases[] = {
        {"|3,0>, |1,0>", {coupled(3, 0), coupled(1, 0)}, {2, 12}, {1, 1}},
        {"|3,0>, |2,0>, |0,0>",
         {coupled(3, 0), coupled(2, 0), coupled(0, 0)},
         {0, 6, 12},
         {-1, -1, 1}},
        {"|3/2,1/2>, |1/2,3/2>", {product(3, 1), product(1, 3)}, {6, 12}, {-1, 1}},
        {
            "|3/2,-1/2>, |1/2,1/2>",
            {product(3, -1), product(1, 1)},
            {7 - std::sqrt(13.0), 7 + std::sqrt(13.0)},
            {},
        },
        {"|1,1>, |2,-1>, |3,3>", {coupled(1, 1), coupled(2, -1), coupled(3, 3)}, {2, 6, 12}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<ComplexVector>> results;
        for (const double seed : {0.3, 1.1, 2.9}) {
            std::vector<ComplexVector> basis = mixed(c.span, seed);
            spinEigenstatesInSpan(basis);
            for (std::size_t i = 0; i < basis.size(); ++i) {
                const LevelState s = stateOf(basis[i]);
                EXPECT_NEAR(s.S2, c.S2[i], 1e-12) << "vector " << i;
                if (!c.P12.empty()) {
                    EXPECT_NEAR(s.P12, c.P12[i], 1e-12) << "vector " << i;
                }
                for (std::size_t j = 0; j < basis.size(); ++j) {
                    EXPECT_NEAR(std::abs(inner(basis[i], basis[j])), i == j ? 1 : 0, 1e-12);
                }
            }
            // The same space: each vector of the span lies in it whole.
            for (const ComplexVector& v : c.span) {
                double inside = 0;
                for (const ComplexVector& b : basis) inside += std::norm(inner(b, v));
                EXPECT_NEAR(inside, 1, 1e-12);
            }
            results.push_back(basis);
        }
        for (std::size_t i = 0; i < c.span.size(); ++i) {
            EXPECT_NEAR(std::abs(inner(results[0][i], results[1][i])), 1, 1e-12);
            EXPECT_NEAR(std::abs(inner(results[0][i], results[2][i])), 1, 1e-12);
        }
    }
}

// Where S^2 is one number on the whole span (|3/2, -3/2> and its exchange:
// 15/2 - 9/2 = 3, no flip-flop between them) nothing tells the vectors
// apart, and they come back as they were given; so does a single vector.
TEST(SpinInSpan, KeepsTheVectorsWhereSquaredSpinIsOneNumber) {
    for (const auto& span : {std::vector<ComplexVector>{product(3, -3), product(-3, 3)},
                             std::vector<ComplexVector>{coupled(2, 1)}}) {
        const std::vector<ComplexVector> given = mixed(span, 0.7);
        std::vector<ComplexVector> basis = given;
        spinEigenstatesInSpan(basis);
        EXPECT_EQ(basis, given);
    }
}

}  // namespace
}  // namespace vandrolik
