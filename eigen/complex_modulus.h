// Modulus of the complex number (x, y) for the reduction, whose arguments are
// the elements of a row divided by the row's scale, so abs(x) and abs(y) are
// at most 1.
//
// With both at most 1, x*x + y*y cannot overflow, and sqrt(x*x + y*y) is
// accurate to about one unit in the last place as long as the larger square
// is a normal number.  That fails only for very small arguments: below
// 2^-511 a square is subnormal and loses digits, and a modulus computed from
// it would be wrong in its leading digits, which would put a wrong length
// into the reflection and a phase factor of modulus not 1.  Such arguments
// are first multiplied by 2^600 and the result by 2^-600; both scalings are
// exact, so the small case is as accurate as the ordinary one.  The ordinary
// case costs one comparison more than the bare formula, and nothing is called
// but the square root.  A NaN fails the comparison and gives NaN, an exact
// zero gives an exact zero.  For a batch, each lane takes its own case.
#pragma once

#include "eigen/lanes.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

template <typename T>
inline T complexModulus(T x, T y) {
    const T ax = abs(x);
    const T ay = abs(y);
    const T larger = select(ax > ay, ax, ay);
    const T plain = sqrt(x * x + y * y);
    // 2^-450 leaves a wide margin: above it the larger square is at least
    // 2^-900, a normal number, and the smaller square is normal whenever it
    // is large enough to change the sum.
    const MaskOf<T> small = larger < 0x1p-450;
    if (!any(small)) return plain;
    const T sx = x * 0x1p600;
    const T sy = y * 0x1p600;
    return select(small, sqrt(sx * sx + sy * sy) * 0x1p-600, plain);
}

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
