// The number types of the solver: one double (one matrix), or Lanes, a batch
// of laneCount doubles side by side, lane i belonging to matrix i of a batch
// of laneCount matrices.  Every routine is written once for both, so the
// helpers below exist for both: a comparison gives a Mask (bool, or one
// all-ones or all-zeros integer per lane), a data-dependent branch becomes
// select(mask, a, b), a loop that runs while some matrix still needs it asks
// any(mask), an index that differs between matrices (a splitting point) is an
// Index (int32, or one 64-bit integer per lane) and an error code an Errors
// (int32, or one int32 per lane).
//
// Each lane performs exactly the operations written for one matrix: a sum
// stays a sum of the same two operands, a product the product of the same
// two, and nothing is contracted into a fused multiply-add (the build
// forbids it), so every lane's result has the bits the one-matrix call gives.
// The width is fixed for each translation unit (eigen/lane_width.h): eight
// doubles compiled for AVX-512, four for AVX2, two for SSE2, so every
// operation maps onto one instruction of the width's registers; the
// compiler's vector extensions carry them, with no instruction-set
// intrinsics.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "eigen/lane_width.h"

namespace vandrolik::inline VANDROLIK_LANES {

inline constexpr int laneCount = VANDROLIK_LANE_WIDTH;

using Lanes = double __attribute__((vector_size(laneCount * sizeof(double))));
// One 64-bit integer per lane: a comparison's result (all bits set where it
// holds) or an index.
using LaneInts = std::int64_t __attribute__((vector_size(laneCount * sizeof(double))));
using LaneErrors = std::array<std::int32_t, laneCount>;

template <typename T>
struct NumberType;

template <>
struct NumberType<double> {
    using Mask = bool;
    using Index = std::int32_t;
    using Errors = std::int32_t;
    static constexpr int lanes = 1;
};

template <>
struct NumberType<Lanes> {
    using Mask = LaneInts;
    using Index = LaneInts;
    using Errors = LaneErrors;
    static constexpr int lanes = laneCount;
};

template <typename T>
using MaskOf = typename NumberType<T>::Mask;
template <typename T>
using IndexOf = typename NumberType<T>::Index;
template <typename T>
using ErrorsOf = typename NumberType<T>::Errors;

// ---- Building values ---------------------------------------------------------

// x in every lane, bits unchanged (a sum with zero would turn -0 into +0).
template <typename T>
inline T splat(double x) {
    if constexpr (std::is_same_v<T, double>) {
        return x;
    } else {
        return [x]<std::size_t... lane>(std::index_sequence<lane...>) {
            return T{((void)lane, x)...};
        }
        (std::make_index_sequence<laneCount>{});
    }
}

template <typename T>
inline IndexOf<T> splatIndex(std::int32_t k) {
    if constexpr (std::is_same_v<T, double>) {
        return k;
    } else {
        return LaneInts{} + static_cast<std::int64_t>(k);
    }
}

template <typename T>
inline MaskOf<T> allLanes() {
    if constexpr (std::is_same_v<T, double>) {
        return true;
    } else {
        return LaneInts{} - 1;
    }
}

// ---- Masks -------------------------------------------------------------------

inline bool both(bool a, bool b) { return a && b; }
inline LaneInts both(LaneInts a, LaneInts b) { return a & b; }
inline bool either(bool a, bool b) { return a || b; }
inline LaneInts either(LaneInts a, LaneInts b) { return a | b; }
inline bool invert(bool m) { return !m; }
inline LaneInts invert(LaneInts m) { return ~m; }
// a and not b.
inline bool butNot(bool a, bool b) { return a && !b; }
inline LaneInts butNot(LaneInts a, LaneInts b) { return a & ~b; }

inline bool any(bool m) { return m; }
inline bool any(LaneInts m) {
    LaneInts folded = m;
    for (int lane = 1; lane < laneCount; ++lane) folded[0] |= m[lane];
    return folded[0] != 0;
}
inline bool all(bool m) { return m; }
inline bool all(LaneInts m) {
    for (int lane = 0; lane < laneCount; ++lane)
        if (m[lane] == 0) return false;
    return true;
}

// ---- Per-lane choice -----------------------------------------------------------

inline double select(bool m, double a, double b) { return m ? a : b; }
inline Lanes select(LaneInts m, Lanes a, Lanes b) { return m ? a : b; }
inline std::int32_t select(bool m, std::int32_t a, std::int32_t b) { return m ? a : b; }
inline LaneInts select(LaneInts m, LaneInts a, LaneInts b) { return m ? a : b; }

// ---- Arithmetic that the operators do not cover -----------------------------------
// abs and copysign act on the sign bit alone, as the scalar functions do.

inline double abs(double x) { return std::abs(x); }
inline Lanes abs(Lanes x) { return std::bit_cast<Lanes>(std::bit_cast<LaneInts>(x) & INT64_MAX); }

inline double copysign(double x, double y) { return std::copysign(x, y); }
inline Lanes copysign(Lanes x, Lanes y) {
    return std::bit_cast<Lanes>((std::bit_cast<LaneInts>(x) & INT64_MAX)
                                | (std::bit_cast<LaneInts>(y) & INT64_MIN));
}

// The correctly rounded square root of every lane.
inline double sqrt(double x) { return std::sqrt(x); }
inline Lanes sqrt(Lanes x) {
    Lanes r = x;
    for (int lane = 0; lane < laneCount; ++lane) r[lane] = __builtin_sqrt(x[lane]);
    return r;
}

// ---- Lane by lane ----------------------------------------------------------------
// For the rare steps where the matrices of a batch need different elements
// (an element at a lane's own index, an exchange of a lane's own columns).

inline double& lane(double& x, int /*k*/) { return x; }
inline double& lane(Lanes& x, int k) { return reinterpret_cast<double*>(&x)[k]; }
inline std::int32_t lane(std::int32_t x, int /*k*/) { return x; }
inline std::int32_t lane(LaneInts x, int k) { return static_cast<std::int32_t>(x[k]); }
inline std::int32_t& lane(LaneErrors& x, int k) { return x[static_cast<std::size_t>(k)]; }
inline bool lane(bool m, int /*k*/) { return m; }

// f(k) for every lane k where m holds, in increasing k.
template <typename F>
inline void forEachLane(bool m, F&& f) {
    if (m) f(0);
}
template <typename F>
inline void forEachLane(LaneInts m, F&& f) {
    for (int k = 0; k < laneCount; ++k)
        if (m[k] != 0) f(k);
}

// The largest index among the lanes where m holds (at least floor).
inline std::int32_t largest(std::int32_t x, bool /*m*/, std::int32_t floor) {
    return x > floor ? x : floor;
}
inline std::int32_t largest(LaneInts x, LaneInts m, std::int32_t floor) {
    std::int32_t r = floor;
    for (int k = 0; k < laneCount; ++k)
        if (m[k] != 0 && x[k] > r) r = static_cast<std::int32_t>(x[k]);
    return r;
}

// Error codes: the same in every lane, or set where m holds.
inline void setErrors(std::int32_t& e, std::int32_t value) { e = value; }
inline void setErrors(LaneErrors& e, std::int32_t value) { e.fill(value); }
inline void setErrorsWhere(std::int32_t& e, bool m, std::int32_t value) {
    if (m) e = value;
}
inline void setErrorsWhere(LaneErrors& e, LaneInts m, std::int32_t value) {
    for (int k = 0; k < laneCount; ++k)
        if (m[k] != 0) e[static_cast<std::size_t>(k)] = value;
}
inline bool whereZero(std::int32_t e) { return e == 0; }
inline LaneInts whereZero(const LaneErrors& e) {
    LaneInts m{};
    for (int k = 0; k < laneCount; ++k) m[k] = e[static_cast<std::size_t>(k)] == 0 ? -1 : 0;
    return m;
}

}  // namespace vandrolik::inline VANDROLIK_LANES
