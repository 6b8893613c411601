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
// The width is fixed for each translation unit (eigen/lane_width.h): sixteen
// doubles in two registers of AVX-512, eight in two of AVX2, four in one of
// AVX2, two in one of SSE2, so every operation maps onto one instruction per
// register; the compiler's vector extensions carry them, with no
// instruction-set intrinsics.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "eigen/lane_width.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

inline constexpr int laneCount = VANDROLIK_LANE_WIDTH;
// The registers of a batch: one, or two whose dependent chains (a division
// waiting for the one before) then run side by side.
inline constexpr int laneRegisters = VANDROLIK_LANE_REGISTERS;
inline constexpr int registerLanes = laneCount / laneRegisters;
static_assert(registerLanes * laneRegisters == laneCount);

// One register of doubles, and one of 64-bit integers: a comparison's result
// (all bits set where it holds) or an index.
using RegisterLanes = double __attribute__((vector_size(registerLanes * sizeof(double))));
using RegisterInts = std::int64_t __attribute__((vector_size(registerLanes * sizeof(double))));

// ---- One register --------------------------------------------------------------

inline RegisterLanes registerSplat(double x) {
    return [x]<std::size_t... lane>(std::index_sequence<lane...>) {
        return RegisterLanes{((void)lane, x)...};
    }
    (std::make_index_sequence<registerLanes>{});
}

inline RegisterInts both(RegisterInts a, RegisterInts b) { return a & b; }
inline RegisterInts either(RegisterInts a, RegisterInts b) { return a | b; }
inline RegisterInts invert(RegisterInts m) { return ~m; }
inline RegisterInts butNot(RegisterInts a, RegisterInts b) { return a & ~b; }

inline bool any(RegisterInts m) {
    RegisterInts folded = m;
    for (int lane = 1; lane < registerLanes; ++lane) folded[0] |= m[lane];
    return folded[0] != 0;
}
inline bool all(RegisterInts m) {
    for (int lane = 0; lane < registerLanes; ++lane)
        if (m[lane] == 0) return false;
    return true;
}

inline RegisterLanes select(RegisterInts m, RegisterLanes a, RegisterLanes b) { return m ? a : b; }
inline RegisterInts select(RegisterInts m, RegisterInts a, RegisterInts b) { return m ? a : b; }

inline RegisterLanes abs(RegisterLanes x) {
    return std::bit_cast<RegisterLanes>(std::bit_cast<RegisterInts>(x) & INT64_MAX);
}
inline RegisterLanes copysign(RegisterLanes x, RegisterLanes y) {
    return std::bit_cast<RegisterLanes>((std::bit_cast<RegisterInts>(x) & INT64_MAX)
                                        | (std::bit_cast<RegisterInts>(y) & INT64_MIN));
}
inline RegisterLanes sqrt(RegisterLanes x) {
    RegisterLanes r = x;
    for (int lane = 0; lane < registerLanes; ++lane) r[lane] = __builtin_sqrt(x[lane]);
    return r;
}

#if VANDROLIK_LANE_REGISTERS == 1

using Lanes = RegisterLanes;
using LaneInts = RegisterInts;

#else

// ---- Two registers ---------------------------------------------------------------
// Every operation acts on both halves, the low register holding lanes
// 0 .. registerLanes - 1.  The compiler's vector extensions would take a
// vector of twice the register width apart lane by lane in comparisons and
// choices; the pair keeps every operation on whole registers.

template <typename V>
struct TwoRegisters {
    V lo, hi;
};

template <typename S>
concept Scalar = std::is_arithmetic_v<S>;

// Arithmetic keeps the register type; a comparison gives a mask of 64-bit
// integers (which one of the compiler's integer types that is can differ
// between compilers, hence the bit cast, which changes no bit).
#define VANDROLIK_TWO_REGISTER_ARITHMETIC(op)                                                \
    template <typename V>                                                                    \
    inline TwoRegisters<V> operator op(const TwoRegisters<V>& a, const TwoRegisters<V>& b) { \
        return {a.lo op b.lo, a.hi op b.hi};                                                 \
    }                                                                                        \
    template <typename V, Scalar S>                                                          \
    inline TwoRegisters<V> operator op(const TwoRegisters<V>& a, S b) {                      \
        return {a.lo op b, a.hi op b};                                                       \
    }                                                                                        \
    template <typename V, Scalar S>                                                          \
    inline TwoRegisters<V> operator op(S a, const TwoRegisters<V>& b) {                      \
        return {a op b.lo, a op b.hi};                                                       \
    }
#define VANDROLIK_TWO_REGISTER_COMPARISON(op)                                                    \
    template <typename V>                                                                        \
    inline TwoRegisters<RegisterInts> operator op(const TwoRegisters<V>& a,                      \
                                                  const TwoRegisters<V>& b) {                    \
        return {std::bit_cast<RegisterInts>(a.lo op b.lo),                                       \
                std::bit_cast<RegisterInts>(a.hi op b.hi)};                                      \
    }                                                                                            \
    template <typename V, Scalar S>                                                              \
    inline TwoRegisters<RegisterInts> operator op(const TwoRegisters<V>& a, S b) {               \
        return {std::bit_cast<RegisterInts>(a.lo op b), std::bit_cast<RegisterInts>(a.hi op b)}; \
    }                                                                                            \
    template <typename V, Scalar S>                                                              \
    inline TwoRegisters<RegisterInts> operator op(S a, const TwoRegisters<V>& b) {               \
        return {std::bit_cast<RegisterInts>(a op b.lo), std::bit_cast<RegisterInts>(a op b.hi)}; \
    }
VANDROLIK_TWO_REGISTER_ARITHMETIC(+)
VANDROLIK_TWO_REGISTER_ARITHMETIC(-)
VANDROLIK_TWO_REGISTER_ARITHMETIC(*)
VANDROLIK_TWO_REGISTER_ARITHMETIC(/)
VANDROLIK_TWO_REGISTER_COMPARISON(==)
VANDROLIK_TWO_REGISTER_COMPARISON(!=)
VANDROLIK_TWO_REGISTER_COMPARISON(<)
VANDROLIK_TWO_REGISTER_COMPARISON(<=)
VANDROLIK_TWO_REGISTER_COMPARISON(>)
VANDROLIK_TWO_REGISTER_COMPARISON(>=)
#undef VANDROLIK_TWO_REGISTER_ARITHMETIC
#undef VANDROLIK_TWO_REGISTER_COMPARISON

template <typename V>
inline TwoRegisters<V> operator-(const TwoRegisters<V>& a) {
    return {-a.lo, -a.hi};
}

using Lanes = TwoRegisters<RegisterLanes>;
using LaneInts = TwoRegisters<RegisterInts>;

inline LaneInts both(const LaneInts& a, const LaneInts& b) {
    return {both(a.lo, b.lo), both(a.hi, b.hi)};
}
inline LaneInts either(const LaneInts& a, const LaneInts& b) {
    return {either(a.lo, b.lo), either(a.hi, b.hi)};
}
inline LaneInts invert(const LaneInts& m) { return {invert(m.lo), invert(m.hi)}; }
inline LaneInts butNot(const LaneInts& a, const LaneInts& b) {
    return {butNot(a.lo, b.lo), butNot(a.hi, b.hi)};
}
inline bool any(const LaneInts& m) { return any(either(m.lo, m.hi)); }
inline bool all(const LaneInts& m) { return all(both(m.lo, m.hi)); }
inline Lanes select(const LaneInts& m, const Lanes& a, const Lanes& b) {
    return {select(m.lo, a.lo, b.lo), select(m.hi, a.hi, b.hi)};
}
inline LaneInts select(const LaneInts& m, const LaneInts& a, const LaneInts& b) {
    return {select(m.lo, a.lo, b.lo), select(m.hi, a.hi, b.hi)};
}
inline Lanes abs(const Lanes& x) { return {abs(x.lo), abs(x.hi)}; }
inline Lanes copysign(const Lanes& x, const Lanes& y) {
    return {copysign(x.lo, y.lo), copysign(x.hi, y.hi)};
}
inline Lanes sqrt(const Lanes& x) { return {sqrt(x.lo), sqrt(x.hi)}; }

#endif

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
    } else if constexpr (laneRegisters == 1) {
        return registerSplat(x);
    } else {
        return T{registerSplat(x), registerSplat(x)};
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
        return LaneInts{} - std::int64_t{1};
    }
}

// ---- Masks -------------------------------------------------------------------

inline bool both(bool a, bool b) { return a && b; }
inline bool either(bool a, bool b) { return a || b; }
inline bool invert(bool m) { return !m; }
// a and not b.
inline bool butNot(bool a, bool b) { return a && !b; }

inline bool any(bool m) { return m; }
inline bool all(bool m) { return m; }

// ---- Per-lane choice -----------------------------------------------------------

inline double select(bool m, double a, double b) { return m ? a : b; }
inline std::int32_t select(bool m, std::int32_t a, std::int32_t b) { return m ? a : b; }

// A mask known to hold in every lane: the choice is its first operand, with
// no blend.
struct EveryLane {};
template <typename X>
inline const X& select(EveryLane /*m*/, const X& a, const X& /*b*/) {
    return a;
}

// ---- Arithmetic that the operators do not cover -----------------------------------
// abs and copysign act on the sign bit alone, as the scalar functions do.

inline double abs(double x) { return std::abs(x); }
inline double copysign(double x, double y) { return std::copysign(x, y); }

// The correctly rounded square root of every lane.
inline double sqrt(double x) { return std::sqrt(x); }

// ---- Register by register ----------------------------------------------------------
// A step whose every lane is independent of the others (an update of each
// element of a block) can run over the registers of a batch one after the
// other: the same operations on the same operands, lane by lane, so the same
// bits, but with half the values live at once, which keeps a two-register
// batch's operands in registers where both halves together would not fit.
// forEachRegister<T>(f) calls f(r) for r = 0 .. registers - 1 (one call for a
// double or a one-register batch), r a compile-time constant, and
// inRegister(x, r) is register r of x (x itself where there is one).

template <int R>
using RegisterIndex = std::integral_constant<int, R>;

template <typename T, typename F>
inline void forEachRegister(F&& f) {
    if constexpr (std::is_same_v<T, double> || laneRegisters == 1) {
        f(RegisterIndex<0>{});
    } else {
        f(RegisterIndex<0>{});
        f(RegisterIndex<1>{});
    }
}

template <typename X, int R>
inline X& inRegister(X& x, RegisterIndex<R> /*r*/) {
    return x;
}
template <typename X, int R>
inline const X& inRegister(const X& x, RegisterIndex<R> /*r*/) {
    return x;
}
#if VANDROLIK_LANE_REGISTERS != 1
template <typename V, int R>
inline V& inRegister(TwoRegisters<V>& x, RegisterIndex<R> /*r*/) {
    if constexpr (R == 0) {
        return x.lo;
    } else {
        return x.hi;
    }
}
template <typename V, int R>
inline const V& inRegister(const TwoRegisters<V>& x, RegisterIndex<R> /*r*/) {
    if constexpr (R == 0) {
        return x.lo;
    } else {
        return x.hi;
    }
}
#endif

// An element that a loop uses in two products, loaded once: with a register
// of AVX-512 the processor loads two registers a cycle against four products
// and sums, so the loops of the reduction are held by their loads, and the
// compiler, left to itself, folds the element's load into each product that
// uses it.  keepLoaded(x) is an empty assembler statement that the compiler
// must take as reading x from a register and changing it there, so the one
// load stays the only one.  It emits no instruction and changes no bit.
// With narrower registers (four loads a cycle, and only sixteen AVX2
// registers to hold the values) the compiler's own choice is faster, and
// there it does nothing.
template <typename V>
inline void keepLoaded(V& x) {
    if constexpr (std::is_same_v<V, RegisterLanes> && sizeof(RegisterLanes) == 64) {
        __asm__("" : "+v"(x));
    }
}

// ---- Lane by lane ----------------------------------------------------------------
// For the rare steps where the matrices of a batch need different elements
// (the largest of the lanes' own indices, an exchange of a lane's own
// columns), and for filling a batch point by point.  The lanes of a batch
// lie in order in its bytes, the registers one after the other; lane k is
// copied out of them, or into them, with memcpy, which reads and writes the
// bytes of an object of any of these types by definition.  lane(x, k) reads
// lane k, setLane(x, k, v) replaces it.

static_assert(sizeof(Lanes) == laneCount * sizeof(double));
static_assert(sizeof(LaneInts) == laneCount * sizeof(std::int64_t));

// Element k of the lanes of x, each of type E.
template <typename E, typename X>
inline E laneElement(const X& x, int k) {
    E v;
    std::memcpy(&v,
                static_cast<const unsigned char*>(static_cast<const void*>(&x)) + (k * sizeof(E)),
                sizeof(E));
    return v;
}
template <typename E, typename X>
inline void setLaneElement(X& x, int k, E v) {
    std::memcpy(static_cast<unsigned char*>(static_cast<void*>(&x)) + (k * sizeof(E)), &v,
                sizeof(E));
}

inline double lane(double x, int /*k*/) { return x; }
inline void setLane(double& x, int /*k*/, double v) { x = v; }
inline std::int32_t lane(std::int32_t x, int /*k*/) { return x; }
inline bool lane(bool m, int /*k*/) { return m; }

inline double lane(const Lanes& x, int k) { return laneElement<double>(x, k); }
inline void setLane(Lanes& x, int k, double v) { setLaneElement(x, k, v); }
inline std::int64_t laneBits(const LaneInts& x, int k) { return laneElement<std::int64_t>(x, k); }
inline void setLaneBits(LaneInts& x, int k, std::int64_t v) { setLaneElement(x, k, v); }

// An index or a mask of lane k (a mask is -1 where it holds, 0 elsewhere).
inline std::int32_t lane(const LaneInts& x, int k) {
    return static_cast<std::int32_t>(laneBits(x, k));
}
inline std::int32_t lane(const LaneErrors& x, int k) { return x[static_cast<std::size_t>(k)]; }
inline void setLane(LaneErrors& x, int k, std::int32_t v) { x[static_cast<std::size_t>(k)] = v; }

// f(k) for every lane k where m holds, in increasing k.
template <typename F>
inline void forEachLane(bool m, F&& f) {
    if (m) f(0);
}
template <typename F>
inline void forEachLane(const LaneInts& m, F&& f) {
    for (int k = 0; k < laneCount; ++k)
        if (lane(m, k) != 0) f(k);
}

// The largest index among the lanes where m holds (at least floor).
inline std::int32_t largest(std::int32_t x, bool /*m*/, std::int32_t floor) {
    return x > floor ? x : floor;
}
inline std::int32_t largest(const LaneInts& x, const LaneInts& m, std::int32_t floor) {
    std::int32_t r = floor;
    for (int k = 0; k < laneCount; ++k)
        if (lane(m, k) != 0 && lane(x, k) > r) r = lane(x, k);
    return r;
}

// Error codes: the same in every lane, or set where m holds.
inline void setErrors(std::int32_t& e, std::int32_t value) { e = value; }
inline void setErrors(LaneErrors& e, std::int32_t value) { e.fill(value); }
inline void setErrorsWhere(std::int32_t& e, bool m, std::int32_t value) {
    if (m) e = value;
}
inline void setErrorsWhere(LaneErrors& e, const LaneInts& m, std::int32_t value) {
    for (int k = 0; k < laneCount; ++k)
        if (lane(m, k) != 0) e[static_cast<std::size_t>(k)] = value;
}
inline bool whereZero(std::int32_t e) { return e == 0; }
inline LaneInts whereZero(const LaneErrors& e) {
    LaneInts m{};
    for (int k = 0; k < laneCount; ++k) setLaneBits(m, k, lane(e, k) == 0 ? -1 : 0);
    return m;
}

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
