// Householder reduction of a complex Hermitian matrix to a real symmetric
// tridiagonal matrix (see for instance Golub and Van Loan, Matrix
// Computations, on Householder tridiagonalisation).
//
// Reads the lower triangle of ar and ai, diagonal included (the diagonal of
// ai must be 0); the strict upper triangles are neither read nor written, and
// only rows and columns 1..n are touched.  Leaves:
//   d        the diagonal of the tridiagonal matrix;
//   e, e2    its subdiagonal (e(i) >= 0 couples rows i - 1 and i) and the
//            squares, e(1) = e2(1) = 0;
//   ar, ai   below the diagonal, row i: the Householder vector of pass i
//            times the row's scale; the diagonal of ar as supplied;
//   ai(i, i) the normaliser root of pass i (its square is half the squared
//            length of the stored vector; 0 for a pass without reflection);
//   tau      the unit phase factors, factor j in tau(1, j) + i*tau(2, j).
// With P(i) = I - w*w^H / ai(i, i)^2, w_k = conj(ar(i, k) + i*ai(i, k)) for
// k < i, and D = diag(factor j), the tridiagonal matrix is
// D * P(2)...P(n) * A * P(n)...P(2) * D^H.
// Costs about (16/3)n^3 flops; e and tau(2, .) are scratch during a pass.
//
// A pass reduces row i in named steps, each below: the row's scale and the
// row divided by it (scaleRow), the subdiagonal element and the phase
// (takePhase), the update of the leading block (transformBlock), the row
// multiplied back (unscaleRow) and the exchange of the diagonal (last step of
// htridi itself).
//
// For a batch the passes run in step for all matrices.  A row's two cases
// (zero left of the diagonal: no reflection; zero element next to the
// diagonal: no phase of its own) become per-lane choices.  Every lane
// evaluates every formula of the step, its own case's and the other's, and
// select keeps, lane by lane, the value of the lane's case; where a formula
// does not belong to a lane's case (a division by a scale or an f that is 0
// there) its value, infinite or NaN, is computed and dropped.  Nothing of a
// dropped value reaches a result: the bits of each lane are those of the
// call with double on its matrix, which takes the same steps.  The scratch
// values of e and tau(2, .) may differ in a lane that skips a pass, but
// every position is written before it is read within a pass and receives
// its final value in a later pass.
#include "eigen/htridi.h"

#include <algorithm>
#include <type_traits>

#include "eigen/column_major.h"
#include "eigen/complex_modulus.h"
#include "eigen/lanes.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

namespace {

// The arrays of one call, under the names of the formulas.
template <typename T>
struct Reduction {
    ColumnMajor<T> ar, ai, tau;
    OneBased<T> d, e, e2;
};

// ---- Row scaling -----------------------------------------------------------------

// The scale of row i: the sum of abs(ar(i, k)) + abs(ai(i, k)) over the
// elements left of the diagonal, k = 1 .. i - 1.
template <typename T>
inline T rowScale(const Reduction<T>& a, std::int32_t i) {
    T scale = splat<T>(0.0);
    for (std::int32_t k = 1; k < i; ++k) scale = scale + abs(a.ar(i, k)) + abs(a.ai(i, k));
    return scale;
}

// Row i divided by its scale in the lanes of reflect (scale != 0); returns
// h, the sum of the squares of the scaled parts there, and 0 in the other
// lanes.  Those lanes divide too, by their zero scale: their quotients (NaN,
// or infinite) and their sum are dropped, and their row is kept as it is.
template <typename T>
inline T scaleRow(const Reduction<T>& a, std::int32_t i, const T& scale, const MaskOf<T>& reflect) {
    T h = splat<T>(0.0);
    for (std::int32_t k = 1; k < i; ++k) {
        const T x = a.ar(i, k) / scale;
        const T y = a.ai(i, k) / scale;
        a.ar(i, k) = select(reflect, x, a.ar(i, k));
        a.ai(i, k) = select(reflect, y, a.ai(i, k));
        h = h + x * x + y * y;
    }
    return select(reflect, h, splat<T>(0.0));
}

// Row i multiplied back by its scale in the lanes of reflect: the stored
// Householder vector.
template <typename T>
inline void unscaleRow(const Reduction<T>& a, std::int32_t i, const T& scale,
                       const MaskOf<T>& reflect) {
    for (std::int32_t k = 1; k < i; ++k) {
        a.ar(i, k) = select(reflect, scale * a.ar(i, k), a.ar(i, k));
        a.ai(i, k) = select(reflect, scale * a.ai(i, k), a.ai(i, k));
    }
}

// ---- The phase ---------------------------------------------------------------------

template <typename T>
struct Phase {
    MaskOf<T> own;  // the lanes where x, the element next to the diagonal, is not 0
    T si;           // minus the imaginary part of factor l, stored at the end of the pass
};

// The subdiagonal element of row i of the scaled row of the lanes of reflect,
// e(i) = scale * sqrt(h) and e2(i) = scale^2 h, and the phase factor l =
// i - 1 from x = (ar(i, l), ai(i, l)) and f = abs(x): where f != 0 factor l
// = -(x * factor i) / f, the phase that makes the subdiagonal element real
// and non-negative, and x is stretched to (1 + sqrt(h)/f) x; where f = 0, x
// has no phase of its own, factor l = -factor i (its imaginary part in si)
// and ar(i, l) takes sqrt(h), the reflection's real direction.  h grows by
// f sqrt(h) where f != 0.  A lane without reflection keeps its row and gets
// e(i) = e2(i) = 0 and tau(1, l) = 1.
//
// Every lane forms the quotients by f, also where f is 0 and they come out
// infinite or NaN; select then takes the f = 0 forms there, so nothing
// divided by a zero f reaches a result.
template <typename T>
inline Phase<T> takePhase(const Reduction<T>& a, std::int32_t i, const T& scale,
                          const MaskOf<T>& reflect, T& h) {
    const ColumnMajor<T>& ar = a.ar;
    const ColumnMajor<T>& ai = a.ai;
    const ColumnMajor<T>& tau = a.tau;
    const std::int32_t l = i - 1;
    const T zero = splat<T>(0.0);
    const T one = splat<T>(1.0);

    a.e2(i) = select(reflect, scale * scale * h, zero);
    const T g = sqrt(h);
    a.e(i) = select(reflect, scale * g, zero);
    // Both parts are at most 1 after the scaling.
    const T f = complexModulus(ar(i, l), ai(i, l));

    const MaskOf<T> own = f != 0.0;
    const T tauR = (ai(i, l) * tau(2, i) - ar(i, l) * tau(1, i)) / f;
    const T si = select(own, (ar(i, l) * tau(2, i) + ai(i, l) * tau(1, i)) / f, tau(2, i));
    tau(1, l) = select(reflect, select(own, tauR, -tau(1, i)), one);
    const T stretch = 1.0 + g / f;
    const T arl = select(own, stretch * ar(i, l), g);
    const T ail = select(own, stretch * ai(i, l), ai(i, l));
    ar(i, l) = select(reflect, arl, ar(i, l));
    ai(i, l) = select(reflect, ail, ai(i, l));
    h = select(both(reflect, own), h + f * g, h);
    return {own, si};
}

// ---- The block update --------------------------------------------------------------

// Neighbouring columns whose sums below run side by side: eight chains of
// additions in flight, the real and imaginary sums of four columns.  A
// two-register batch runs them one register after the other, so that the
// accumulators and their operands stay in registers.
constexpr std::int32_t columnsAtOnce = 4;

// Columns j = first .. first + Columns - 1 of p = B*conj(u) / h for the
// reduction of row i (B the leading l x l block, l = i - 1, u row i left of
// the diagonal), in register r of the batch: e(j) and tau(2, j) receive the
// real and imaginary parts, and f adds e(j)*ar(i, j) - tau(2, j)*ai(i, j)
// for each j in increasing order.  Each column's two sums are dependent
// chains of additions; the Columns columns' chains are independent of one
// another and run together.  Every sum adds its terms in increasing k, from
// the stored lower part of row j for k <= j and from column j below the
// diagonal (the conjugate of the upper part) beyond, exactly as when the
// columns are taken one by one.  Every lane computes them, a lane that does
// not transform its block as well (from its own h, 0 where its row has no
// reflection): only scratch positions receive them.
template <std::int32_t Columns, typename T, int R>
inline void blockTimesRow(const Reduction<T>& a, std::int32_t i, const T& h, std::int32_t first,
                          T& f, RegisterIndex<R> r) {
    const ColumnMajor<T>& ar = a.ar;
    const ColumnMajor<T>& ai = a.ai;
    const std::int32_t l = i - 1;
    using V = std::remove_cvref_t<decltype(inRegister(h, r))>;
    const T zero = splat<T>(0.0);
    V g[Columns];
    V gi[Columns];
    for (std::int32_t c = 0; c < Columns; ++c) {
        g[c] = inRegister(zero, r);
        gi[c] = g[c];
    }
    for (std::int32_t k = 1; k <= l; ++k) {
        V uRe = inRegister(ar(i, k), r);
        V uIm = inRegister(ai(i, k), r);
        keepLoaded(uRe);
        keepLoaded(uIm);
        for (std::int32_t c = 0; c < Columns; ++c) {
            const std::int32_t j = first + c;
            if (k <= j) {
                V re = inRegister(ar(j, k), r);
                V im = inRegister(ai(j, k), r);
                keepLoaded(re);
                keepLoaded(im);
                g[c] = g[c] + re * uRe + im * uIm;
                gi[c] = gi[c] - re * uIm + im * uRe;
            } else {
                V re = inRegister(ar(k, j), r);
                V im = inRegister(ai(k, j), r);
                keepLoaded(re);
                keepLoaded(im);
                g[c] = g[c] + re * uRe - im * uIm;
                gi[c] = gi[c] - re * uIm - im * uRe;
            }
        }
    }
    V& fR = inRegister(f, r);
    const V& hR = inRegister(h, r);
    for (std::int32_t c = 0; c < Columns; ++c) {
        const std::int32_t j = first + c;
        V& p = inRegister(a.e(j), r);
        V& pi = inRegister(a.tau(2, j), r);
        p = g[c] / hR;
        pi = gi[c] / hR;
        fR = fR + p * inRegister(ar(i, j), r) - pi * inRegister(ai(i, j), r);
    }
}

// The same for the given number of columns, 1..Columns.
template <std::int32_t Columns, typename T, int R>
inline void blockTimesRow(std::int32_t columns, const Reduction<T>& a, std::int32_t i, const T& h,
                          std::int32_t first, T& f, RegisterIndex<R> r) {
    if constexpr (Columns > 1) {
        if (columns < Columns) {
            blockTimesRow<Columns - 1>(columns, a, i, h, first, f, r);
            return;
        }
    }
    blockTimesRow<Columns>(a, i, h, first, f, r);
}

// Row j of the block as its update sees it: (f, fi) is w(j) = conj(u(j)),
// (g, gi) is q(j).
template <typename T>
struct BlockRow {
    std::int32_t j;
    T f, g, fi, gi;
};

// Row j of B = B - q*w^H - w*q^H on the lower triangle, k = 1 .. j, in
// register r of the batch, where the lanes of transform are transformed;
// the other lanes compute the new elements too and keep the old.  The
// columns k of q (real parts in e, imaginary parts negated in tau(2, .)) and
// of u (row i of ar and ai) are final.
template <typename T, int R>
inline void updateBlockRow(const Reduction<T>& a, std::int32_t i, const BlockRow<T>& row,
                           const MaskOf<T>& transform, RegisterIndex<R> r) {
    const ColumnMajor<T>& ar = a.ar;
    const ColumnMajor<T>& ai = a.ai;
    const std::int32_t j = row.j;
    using V = std::remove_cvref_t<decltype(inRegister(row.f, r))>;
    const V fR = inRegister(row.f, r);
    const V gR = inRegister(row.g, r);
    const V fiR = inRegister(row.fi, r);
    const V giR = inRegister(row.gi, r);
    const auto& on = inRegister(transform, r);
    for (std::int32_t k = 1; k <= j; ++k) {
        V re = inRegister(ar(j, k), r);
        V im = inRegister(ai(j, k), r);
        V ek = inRegister(a.e(k), r);
        V tk = inRegister(a.tau(2, k), r);
        V uRe = inRegister(ar(i, k), r);
        V uIm = inRegister(ai(i, k), r);
        keepLoaded(re);
        keepLoaded(im);
        keepLoaded(ek);
        keepLoaded(tk);
        keepLoaded(uRe);
        keepLoaded(uIm);
        const V xr = re - fR * ek - gR * uRe + fiR * tk + giR * uIm;
        const V xi = im - fR * tk - gR * uIm - fiR * ek - giR * uRe;
        inRegister(ar(j, k), r) = select(on, xr, re);
        inRegister(ai(j, k), r) = select(on, xi, im);
    }
}

// The leading block B of order l = i - 1 under the reflection of row i, in
// the lanes of transform.  With w = conj(u), u row i left of the diagonal:
// p = B*w / h into e (real parts) and tau(2, .) (imaginary parts), the upper
// part of B taken as the conjugate of its stored lower part; f, the real
// part of w^H p; q = p - hh*w with hh = f / 2h, its real parts into e and
// its imaginary parts negated into tau(2, .); and B = B - q*w^H - w*q^H on
// the lower triangle.  h is not 0 where the block is transformed: the
// absolute parts of the scaled row sum to 1, so one of them is at least
// 1/(2l) and h is at least 1/(4l^2).  A lane that does not transform its
// block (no reflection, so h = 0; or a single element with a phase)
// computes p, hh and q too, infinite or NaN where its h is 0: they land
// only in the scratch positions of e and tau(2, .), and its block keeps its
// elements.
template <typename T>
inline void transformBlock(const Reduction<T>& a, std::int32_t i, const T& h,
                           const MaskOf<T>& transform) {
    const std::int32_t l = i - 1;
    T f = splat<T>(0.0);
    forEachRegister<T>([&](auto r) {
        for (std::int32_t j = 1; j <= l; j += columnsAtOnce) {
            const std::int32_t columns = std::min(columnsAtOnce, l - j + 1);
            blockTimesRow<columnsAtOnce>(columns, a, i, h, j, f, r);
        }
    });

    const T hh = f / (h + h);

    // Columns k < j of q are already in e and tau when row j is updated.
    for (std::int32_t j = 1; j <= l; ++j) {
        const T f = a.ar(i, j);
        const T g = a.e(j) - hh * f;
        a.e(j) = g;
        const T fi = -a.ai(i, j);
        const T gi = a.tau(2, j) - hh * fi;
        a.tau(2, j) = -gi;
        const BlockRow<T> row{j, f, g, fi, gi};
        forEachRegister<T>([&](auto r) { updateBlockRow(a, i, row, transform, r); });
    }
}

}  // namespace

// The routine's argument list, in the order of its contract.
template <typename T>
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void htridi(std::int32_t nm, std::int32_t n, T* arp, T* aip, T* dp, T* ep, T* e2p, T* taup) {
    // An order below 1 has nothing to reduce, and tau(1, n) would lie
    // outside the caller's array.
    if (n < 1) return;
    const Reduction<T> a{ColumnMajor<T>(arp, nm), ColumnMajor<T>(aip, nm), ColumnMajor<T>(taup, 2),
                         OneBased<T>(dp),         OneBased<T>(ep),         OneBased<T>(e2p)};
    const T zero = splat<T>(0.0);
    const T one = splat<T>(1.0);

    a.tau(1, n) = one;
    a.tau(2, n) = zero;

    for (std::int32_t k = 1; k <= n; ++k) a.d(k) = a.ar(k, k);

    for (std::int32_t i = n; i >= 1; --i) {
        const std::int32_t l = i - 1;
        T h = zero;
        T scale = zero;

        if (l < 1) {
            a.e(i) = zero;
            a.e2(i) = zero;
        } else {
            scale = rowScale(a, i);
            // An exact test: a row that is zero left of the diagonal needs no
            // reflection and is left as it is.  A NaN scale is not 0 and goes
            // on; its NaN reaches every result.
            const MaskOf<T> reflect = scale != 0.0;
            if (any(reflect)) {
                h = scaleRow(a, i, scale, reflect);
                const Phase<T> phase = takePhase(a, i, scale, reflect, h);
                // A single-element row with a phase leaves no block to
                // transform.
                const MaskOf<T> transform = l == 1 ? butNot(reflect, phase.own) : reflect;
                if (any(transform)) transformBlock(a, i, h, transform);
                unscaleRow(a, i, scale, reflect);
                a.tau(2, l) = select(reflect, -phase.si, zero);
            } else {
                a.tau(1, l) = one;
                a.tau(2, l) = zero;
                a.e(i) = zero;
                a.e2(i) = zero;
            }
        }

        // The diagonal as transformed by the passes so far goes to d, the
        // supplied one (kept in d since the start) back to ar.
        const T hh = a.d(i);
        a.d(i) = a.ar(i, i);
        a.ar(i, i) = hh;
        a.ai(i, i) = scale * sqrt(h);
    }
}

template void htridi<double>(std::int32_t, std::int32_t, double*, double*, double*, double*,
                             double*, double*);
template void htridi<Lanes>(std::int32_t, std::int32_t, Lanes*, Lanes*, Lanes*, Lanes*, Lanes*,
                            Lanes*);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
