// A few doubles side by side, for the solver's loops that do the same scalar
// operation for several independent indices at once (the rows of one column
// of the reduction's block, the columns of the back-transformation).
//
// Each lane does exactly the operation written for one index: a sum stays a
// sum of the same two operands, a product the product of the same two, and
// nothing is contracted into a fused multiply-add (the build forbids it).
// Lanes only run several indices' dependency chains side by side, so every
// lane's result has the bits the scalar loop would give.  The width is that
// of the widest registers the build may use (eight doubles, four or two), so
// every operation maps onto one instruction.
#pragma once

#include <cstddef>
#include <utility>

namespace vandrolik {

#if defined(__AVX512F__)
inline constexpr int laneCount = 8;
#elif defined(__AVX__)
inline constexpr int laneCount = 4;
#else
inline constexpr int laneCount = 2;
#endif

using Lanes = double __attribute__((vector_size(laneCount * sizeof(double))));

// Lanes from and to laneCount consecutive doubles of an array.
inline Lanes loadLanes(const double* from) {
    Lanes v;
    __builtin_memcpy(&v, from, sizeof v);
    return v;
}
inline void storeLanes(double* to, Lanes v) { __builtin_memcpy(to, &v, sizeof v); }

// x in every lane, bits unchanged.
inline Lanes splatLanes(double x) {
    return [x]<std::size_t... lane>(std::index_sequence<lane...>) {
        return Lanes{((void)lane, x)...};
    }
    (std::make_index_sequence<laneCount>{});
}

}  // namespace vandrolik
