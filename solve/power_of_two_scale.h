// Exact scaling of a batch's matrices by powers of two, one per lane.
//
// Every step of the solver is homogeneous in the matrix: its constants (the
// 1 in 1 + g/f, in sqrt(p*p + 1), the fixed eps of the tolerance) meet only
// dimensionless quotients, and its tests compare quantities of equal degree.
// A matrix multiplied by 2^k therefore gives eigenvalues multiplied by 2^k
// and the same eigenvectors, bit for bit, as long as no intermediate value
// under- or overflows in either solve, since a product with a power of two
// is exact in the normal range.  What the scaling changes is where the
// range ends: the solver forms products of up to three matrix elements (the
// squares of the reduction, p*g*h in the rational sweep), which overflow for
// elements beyond about 1e101 and underflow below about 1e-100.  Brought
// near 1, the largest element leaves those products hundreds of orders of
// magnitude of room on either side.
//
// A matrix whose largest element already lies within 2^-32 .. 2^32 is left
// as it is (factor 1): its products are far inside the range, and leaving it
// keeps every bit of today's result even where a tiny element underflows.
#pragma once

#include <cmath>
#include <cstddef>

#include "eigen/lanes.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// Lanes whose n values are all finite: x*0 is 0 for a finite x and NaN for an
// infinity or a NaN, and a sum keeps a NaN.
template <typename T>
MaskOf<T> finiteLanes(const T* x, std::size_t n) {
    T sum = splat<T>(0.0);
    for (std::size_t i = 0; i < n; ++i) sum = sum + x[i] * 0.0;
    return sum == 0.0;
}

// The largest modulus among n values, per lane (a NaN is passed over).
template <typename T>
T largestModulus(const T* x, std::size_t n) {
    T largest = splat<T>(0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const T a = abs(x[i]);
        largest = select(a > largest, a, largest);
    }
    return largest;
}

// The factor 2^k of each lane and its inverse 2^-k; both exact, 2^-1023 and
// 2^1023 at the ends.
template <typename T>
struct PowerOfTwoScale {
    T factor;
    T inverse;
};

// The power of two that brings a largest modulus m into [1, 2): 1 inside the
// window 2^-32 .. 2^33, for a zero matrix and for a non-finite m.
inline int nearOneExponent(double m) {
    if (!std::isfinite(m) || m == 0.0) return 0;
    const int e = std::ilogb(m);
    if (e >= -32 && e <= 32) return 0;
    return -e > 1023 ? 1023 : -e;  // a subnormal m: as far as 2^1023 goes
}

template <typename T>
PowerOfTwoScale<T> nearOneScale(T largest) {
    PowerOfTwoScale<T> s{splat<T>(1.0), splat<T>(1.0)};
    // The usual case, every lane inside the window (or zero), at once.
    if (all(either(largest == 0.0, both(largest >= 0x1p-32, largest < 0x1p33)))) return s;
    for (int k = 0; k < NumberType<T>::lanes; ++k) {
        const int e = nearOneExponent(lane(largest, k));
        setLane(s.factor, k, std::ldexp(1.0, e));
        setLane(s.inverse, k, std::ldexp(1.0, -e));
    }
    return s;
}

// Multiplies the n values of x by the lane's factor.
template <typename T>
void scaleValues(T* x, std::size_t n, T factor) {
    if (!any(factor != 1.0)) return;
    for (std::size_t i = 0; i < n; ++i) x[i] = x[i] * factor;
}

// The largest modulus of the real and imaginary parts in the lower triangle
// and the diagonal of the matrices of order n (column-major, row dimension
// n), the part that the solver reads.
template <typename T>
T largestElement(const T* ar, const T* ai, std::size_t n) {
    T largest = splat<T>(0.0);
    for (std::size_t j = 0; j < n; ++j) {
        const T re = largestModulus(ar + j * n + j, n - j);
        const T im = largestModulus(ai + j * n + j, n - j);
        largest = select(re > largest, re, largest);
        largest = select(im > largest, im, largest);
    }
    return largest;
}

// Scales the matrices of order n (real parts ar, imaginary parts ai, both
// n x n) so that each lane's largest element lies near 1, and returns the
// scaling.
template <typename T>
PowerOfTwoScale<T> scaleToNearOne(T* ar, T* ai, std::size_t n) {
    const PowerOfTwoScale<T> s = nearOneScale<T>(largestElement(ar, ai, n));
    scaleValues(ar, n * n, s.factor);
    scaleValues(ai, n * n, s.factor);
    return s;
}

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
