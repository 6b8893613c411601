/*
 * Checks the coupled basis from three sides: its order and orthonormality, single coefficients
 * against closed forms, and its states as eigenvectors of the matrix that pairham fills. The tests
 * share the 1-based numbering of product states, in which state k sits at component k - 1. The
 * last test compares H v with E v row by row, so it also ties that numbering to the rows and
 * columns of the Hamiltonian.
 */
#include "states/coupled_basis.h"

#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "hamiltonian/pairham.h"

namespace vandrolik {
namespace {

using Matrix = std::array<double, 256>;

// The matrix is stored by columns, with r and c from 1 to 16: element (2, 3) is at 1 + 16 x 2 =
// 33.
double element(const Matrix& a, int r, int c) {
    return a[static_cast<std::size_t>(r - 1) + (16 * static_cast<std::size_t>(c - 1))];
}

TEST(CoupledBasis, IsOrthonormalAndOrderedBySThenM) {
    const auto& basis = coupledBasis();
    std::size_t n = 0;
    for (int S = 3; S >= 0; --S) {
        for (int M = S; M >= -S; --M) {
            EXPECT_EQ(basis[n].S, S);
            EXPECT_EQ(basis[n].M, M);
            ++n;
        }
    }
    for (const auto& a : basis) {
        for (const auto& b : basis) {
            double dot = 0;
            for (std::size_t k = 0; k < 16; ++k) dot += a.components[k] * b.components[k];
            const double expected = (a.S == b.S && a.M == b.M) ? 1.0 : 0.0;
            EXPECT_NEAR(dot, expected, 4e-16) << a.S << a.M << " " << b.S << b.M;
        }
        // A state may mix only product states of its own M, so the other components must be
        // exactly zero, not merely small.
        for (int k = 1; k <= 16; ++k) {
            if (totalMOf(k) != a.M) {
                EXPECT_EQ(a.components[static_cast<std::size_t>(k - 1)], 0.0);
            }
        }
    }
}

// Known coefficients with their Condon-Shortley signs: the stretched state,
// the singlet and the M = 2 members.
TEST(CoupledBasis, HasTheKnownCoefficients) {
    const auto& basis = coupledBasis();
    auto coefficient = [&](int S, int M, int twiceM1, int twiceM2) {
        for (const auto& s : basis) {
            if (s.S == S && s.M == M)
                return s.components[static_cast<std::size_t>(productIndex(twiceM1, twiceM2) - 1)];
        }
        // NaN equals nothing, so a state absent from the basis fails the comparisons below instead
        // of passing for a zero coefficient.
        return std::nan("");
    };
    EXPECT_EQ(coefficient(3, 3, 3, 3), 1.0);
    EXPECT_DOUBLE_EQ(coefficient(3, 2, 3, 1), std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(coefficient(2, 2, 3, 1), std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(coefficient(2, 2, 1, 3), -std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(coefficient(0, 0, 3, -3), 0.5);
    EXPECT_DOUBLE_EQ(coefficient(0, 0, 1, -1), -0.5);
    EXPECT_DOUBLE_EQ(coefficient(0, 0, -1, 1), 0.5);
    EXPECT_DOUBLE_EQ(coefficient(3, 0, 1, -1), 3 / std::sqrt(20.0));
    EXPECT_DOUBLE_EQ(coefficient(1, 1, 3, -1), std::sqrt(0.3));
}

// The coupled states are the eigenvectors of the exchange: with J alone the
// Hamiltonian of the program is -J (S(S + 1) - 15/2) + 0.093372 M on |S, M>.
TEST(CoupledBasis, DiagonalisesTheExchangeOfThePair) {
    Matrix ar{};
    Matrix ai{};
    const double J = 1.7;
    pairham(PairParameters{J, 0, 0, 0, 0}, ar.data(), ai.data());
    for (const auto& s : coupledBasis()) {
        // For |3, 3> this is -1.7 x (12 - 7.5) + 0.093372 x 3 = -7.369884.
        const double energy = (-J * ((s.S * (s.S + 1)) - 7.5)) + (0.093372 * s.M);
        for (int r = 1; r <= 16; ++r) {
            double hv = 0;
            for (int c = 1; c <= 16; ++c)
                hv += element(ar, r, c) * s.components[static_cast<std::size_t>(c - 1)];
            EXPECT_NEAR(hv, energy * s.components[static_cast<std::size_t>(r - 1)], 1e-14)
                << "|" << s.S << ", " << s.M << "> row " << r;
        }
    }
}

}  // namespace
}  // namespace vandrolik
