// Two invariants of a Hermitian matrix that its levels must reproduce: the
// trace is the sum of the eigenvalues and the squared Frobenius norm the sum
// of their squares.  A solve whose levels miss them by more than rounding
// has gone wrong, finite as its results may be (the rational QL iteration
// can lose a level to elements whose squares fall into the subnormal range).
// A level off by d changes the sum by d and the squares by about 2 w d: the
// sum shows every error above a few parts in 1e12 of the norm (a large
// level can be off by 6e-10 of itself and still miss the squares' test),
// while the rounding of a right solve stays near 1e-15.
#pragma once

#include <cmath>
#include <cstddef>

#include "eigen/lanes.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

template <typename T>
struct LevelInvariants {
    T trace;    // sum of the diagonal
    T squares;  // sum of the squared moduli of all elements
};

// Of the matrix of order n whose lower triangle and diagonal are in ar, ai
// (column-major, row dimension n), read before the solver overwrites it.
template <typename T>
LevelInvariants<T> invariantsOf(const T* ar, const T* ai, std::size_t n) {
    T trace = splat<T>(0.0);
    T diagonal = splat<T>(0.0);
    T below = splat<T>(0.0);
    for (std::size_t j = 0; j < n; ++j) {
        const T d = ar[j * n + j];
        trace = trace + d;
        diagonal = diagonal + d * d;
        for (std::size_t i = j + 1; i < n; ++i) {
            const T re = ar[j * n + i];
            const T im = ai[j * n + i];
            below = below + re * re + im * im;
        }
    }
    return {trace, diagonal + 2.0 * below};
}

// Lanes whose n levels w reproduce the trace within 1e-12 of the norm and
// the squared norm within 1e-9 of itself; false for a NaN.
template <typename T>
MaskOf<T> levelsMatch(const LevelInvariants<T>& m, const T* w, std::size_t n) {
    T sum = splat<T>(0.0);
    T squares = splat<T>(0.0);
    for (std::size_t j = 0; j < n; ++j) {
        sum = sum + w[j];
        squares = squares + w[j] * w[j];
    }
    // The sum of the moduli of the levels is at most sqrt(n) times the norm.
    const T norm = sqrt(m.squares);
    const double rootN = std::sqrt(static_cast<double>(n));
    return both(abs(sum - m.trace) <= 1e-12 * rootN * norm,
                abs(squares - m.squares) <= 1e-9 * m.squares);
}

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
