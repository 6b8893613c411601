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

// ---- Row scaling -----------------------------------------------------------------

// The scale of row i: the sum of abs(ar(i, k)) + abs(ai(i, k)) over the
// elements left of the diagonal, k = 1 .. i - 1.
template <typename T>
inline T rowScale(const ColumnMajor<T>& ar, const ColumnMajor<T>& ai, std::int32_t i) {
    T scale = splat<T>(0.0);
    for (std::int32_t k = 1; k < i; ++k) scale = scale + abs(ar(i, k)) + abs(ai(i, k));
    return scale;
}

// Row i divided by its scale in the lanes of reflect (scale != 0); returns
// h, the sum of the squares of the scaled parts there, and 0 in the other
// lanes.  Those lanes divide too, by their zero scale: their quotients (NaN,
// or infinite) and their sum are dropped, and their row is kept as it is.
template <typename T>
inline T scaleRow(const ColumnMajor<T>& ar, const ColumnMajor<T>& ai, std::int32_t i,
                  const T& scale, const MaskOf<T>& reflect) {
    T h = splat<T>(0.0);
    for (std::int32_t k = 1; k < i; ++k) {
        const T x = ar(i, k) / scale;
        const T y = ai(i, k) / scale;
        ar(i, k) = select(reflect, x, ar(i, k));
        ai(i, k) = select(reflect, y, ai(i, k));
        h = h + x * x + y * y;
    }
    return select(reflect, h, splat<T>(0.0));
}

// Row i multiplied back by its scale in the lanes of reflect: the stored
// Householder vector.
template <typename T>
inline void unscaleRow(const ColumnMajor<T>& ar, const ColumnMajor<T>& ai, std::int32_t i,
                       const T& scale, const MaskOf<T>& reflect) {
    for (std::int32_t k = 1; k < i; ++k) {
        ar(i, k) = select(reflect, scale * ar(i, k), ar(i, k));
        ai(i, k) = select(reflect, scale * ai(i, k), ai(i, k));
    }
}

// ---- The phase ---------------------------------------------------------------------

template <typename T>
struct Phase {
    MaskOf<T> own;  // the lanes where x, the element next to the diagonal, is not 0
    T si;           // minus the imaginary part of factor l, stored at the end of the pass
};

// For the scaled row i in the lanes of reflect: the subdiagonal element,
// e(i) = scale * sqrt(h) and e2(i) = scale^2 h, and the phase factor l =
// i - 1 from x = (ar(i, l), ai(i, l)) and f = abs(x).  Where f != 0, factor
// l = -(x * factor i) / f, the phase that makes the subdiagonal element real
// and non-negative, x is stretched to (1 + sqrt(h)/f) x and h grows by
// f sqrt(h); where f = 0, x has no phase of its own, factor l = -factor i
// (its imaginary part in si) and ar(i, l) takes sqrt(h), the reflection's
// real direction.  A lane without reflection keeps its row and gets
// e(i) = e2(i) = 0 and tau(1, l) = 1.
//
// Every lane forms the quotients by f, also where f is 0 and they come out
// infinite or NaN; select then takes the f = 0 forms there, so nothing
// divided by a zero f reaches a result.
template <typename T>
inline Phase<T> takePhase(const ColumnMajor<T>& ar, const ColumnMajor<T>& ai, const OneBased<T>& e,
                          const OneBased<T>& e2, const ColumnMajor<T>& tau, std::int32_t i,
                          const T& scale, const MaskOf<T>& reflect, T& h) {
    const std::int32_t l = i - 1;
    const T zero = splat<T>(0.0);
    const T one = splat<T>(1.0);

    e2(i) = select(reflect, scale * scale * h, zero);
    const T g = sqrt(h);
    e(i) = select(reflect, scale * g, zero);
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

// Columns j = first .. first + Columns - 1 of p = B*w / h for the reduction
// of row i (B the leading l x l block, l = i - 1, w = conj(u), u row i left
// of the diagonal), in register r of the batch: e(j) and tau(2, j) receive
// the real and imaginary parts, and f adds e(j)*ar(i, j) - tau(2, j)*ai(i, j)
// for each j in increasing order.  Each column's two sums are dependent
// chains of additions; the Columns columns' chains are independent of one
// another and run together.  Every sum adds its terms in increasing k, from
// the stored lower part of row j for k <= j and from column j below the
// diagonal (the conjugate of the upper part) beyond, exactly as when the
// columns are taken one by one.
template <std::int32_t Columns, typename T, int R>
inline void blockTimesRow(const ColumnMajor<T>& ar, const ColumnMajor<T>& ai, std::int32_t i,
                          const T& h, std::int32_t first, const OneBased<T>& e,
                          const ColumnMajor<T>& tau, T& f, RegisterIndex<R> r) {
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
        V& p = inRegister(e(j), r);
        V& pi = inRegister(tau(2, j), r);
        p = g[c] / hR;
        pi = gi[c] / hR;
        fR = fR + p * inRegister(ar(i, j), r) - pi * inRegister(ai(i, j), r);
    }
}

// The same for the given number of columns, 1..Columns.
template <std::int32_t Columns, typename T, int R>
inline void blockTimesRow(std::int32_t columns, const ColumnMajor<T>& ar, const ColumnMajor<T>& ai,
                          std::int32_t i, const T& h, std::int32_t first, const OneBased<T>& e,
                          const ColumnMajor<T>& tau, T& f, RegisterIndex<R> r) {
    if constexpr (Columns > 1) {
        if (columns < Columns) {
            blockTimesRow<Columns - 1>(columns, ar, ai, i, h, first, e, tau, f, r);
            return;
        }
    }
    blockTimesRow<Columns>(ar, ai, i, h, first, e, tau, f, r);
}

// Row j of B = B - q*w^H - w*q^H on the lower triangle, k = 1 .. j, in
// register r of the batch, where the lanes of transform are transformed;
// the other lanes compute the new elements too and keep the old.  The
// columns k <= j of q (real parts in e, imaginary parts negated in tau(2, .))
// and of w (row i of ar, and of ai negated) are final.
template <typename T, int R>
inline void updateBlockRow(const ColumnMajor<T>& ar, const ColumnMajor<T>& ai, std::int32_t i,
                           const OneBased<T>& e, const ColumnMajor<T>& tau, std::int32_t j,
                           const MaskOf<T>& transform, RegisterIndex<R> r) {
    using V = std::remove_cvref_t<decltype(inRegister(e(j), r))>;
    // w(j) = (f, fi) and q(j) = (g, gi), read where they lie: handed in as
    // copies of two-register elements, g++ kept them in memory and moved
    // them in halves, and the reduction of an eight-lane batch ran a third
    // slower.
    const V f = inRegister(ar(i, j), r);
    const V g = inRegister(e(j), r);
    const V fi = -inRegister(ai(i, j), r);
    const V gi = -inRegister(tau(2, j), r);
    const auto& on = inRegister(transform, r);
    for (std::int32_t k = 1; k <= j; ++k) {
        V re = inRegister(ar(j, k), r);
        V im = inRegister(ai(j, k), r);
        V ek = inRegister(e(k), r);
        V tk = inRegister(tau(2, k), r);
        V uRe = inRegister(ar(i, k), r);
        V uIm = inRegister(ai(i, k), r);
        keepLoaded(re);
        keepLoaded(im);
        keepLoaded(ek);
        keepLoaded(tk);
        keepLoaded(uRe);
        keepLoaded(uIm);
        const V xr = re - f * ek - g * uRe + fi * tk + gi * uIm;
        const V xi = im - f * tk - g * uIm - fi * ek - gi * uRe;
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
inline void transformBlock(const ColumnMajor<T>& ar, const ColumnMajor<T>& ai, std::int32_t i,
                           const T& h, const OneBased<T>& e, const ColumnMajor<T>& tau,
                           const MaskOf<T>& transform) {
    const std::int32_t l = i - 1;
    T f = splat<T>(0.0);
    forEachRegister<T>([&](auto r) {
        for (std::int32_t j = 1; j <= l; j += columnsAtOnce) {
            const std::int32_t columns = std::min(columnsAtOnce, l - j + 1);
            blockTimesRow<columnsAtOnce>(columns, ar, ai, i, h, j, e, tau, f, r);
        }
    });

    const T hh = f / (h + h);

    // Columns k < j of q are already in e and tau when row j is updated.
    for (std::int32_t j = 1; j <= l; ++j) {
        // q(j) = p(j) - hh*w(j), w(j) = (ar(i, j), -ai(i, j)).
        e(j) = e(j) - hh * ar(i, j);
        tau(2, j) = -(tau(2, j) - hh * -ai(i, j));
        forEachRegister<T>([&](auto r) { updateBlockRow(ar, ai, i, e, tau, j, transform, r); });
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
    const ColumnMajor<T> ar(arp, nm);
    const ColumnMajor<T> ai(aip, nm);
    const ColumnMajor<T> tau(taup, 2);
    const OneBased<T> d(dp);
    const OneBased<T> e(ep);
    const OneBased<T> e2(e2p);
    const T zero = splat<T>(0.0);
    const T one = splat<T>(1.0);

    tau(1, n) = one;
    tau(2, n) = zero;

    for (std::int32_t k = 1; k <= n; ++k) d(k) = ar(k, k);

    for (std::int32_t i = n; i >= 1; --i) {
        const std::int32_t l = i - 1;
        T h = zero;
        T scale = zero;

        if (l < 1) {
            e(i) = zero;
            e2(i) = zero;
        } else {
            scale = rowScale(ar, ai, i);
            // An exact test: a row that is zero left of the diagonal needs no
            // reflection and is left as it is.  A NaN scale is not 0 and goes
            // on; its NaN reaches every result.
            const MaskOf<T> reflect = scale != 0.0;
            if (any(reflect)) {
                h = scaleRow(ar, ai, i, scale, reflect);
                const Phase<T> phase = takePhase(ar, ai, e, e2, tau, i, scale, reflect, h);
                // A single-element row with a phase leaves no block to
                // transform.
                const MaskOf<T> transform = l == 1 ? butNot(reflect, phase.own) : reflect;
                if (any(transform)) transformBlock(ar, ai, i, h, e, tau, transform);
                unscaleRow(ar, ai, i, scale, reflect);
                tau(2, l) = select(reflect, -phase.si, zero);
            } else {
                tau(1, l) = one;
                tau(2, l) = zero;
                e(i) = zero;
                e2(i) = zero;
            }
        }

        // The diagonal as transformed by the passes so far goes to d, the
        // supplied one (kept in d since the start) back to ar.
        const T hh = d(i);
        d(i) = ar(i, i);
        ar(i, i) = hh;
        ai(i, i) = scale * sqrt(h);
    }
}

template void htridi<double>(std::int32_t, std::int32_t, double*, double*, double*, double*,
                             double*, double*);
template void htridi<Lanes>(std::int32_t, std::int32_t, Lanes*, Lanes*, Lanes*, Lanes*, Lanes*,
                            Lanes*);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
