// Bit-for-bit comparison of doubles, for tests of results that must not
// change in their last bit: NaNs compare by payload and a negative zero
// differs from a positive one, which == would not show.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vandrolik::test {

inline bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline bool sameBits(std::span<const double> a, std::span<const double> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!sameBits(a[k], b[k])) return false;
    return true;
}

// A finite value that no routine under test computes, put where a routine
// must leave the caller's data as it was: a write shows as a changed value.
inline constexpr double finiteGuard = -123.25;

}  // namespace vandrolik::test
