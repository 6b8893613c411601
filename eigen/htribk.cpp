// Back-transformation of eigenvectors of the tridiagonal matrix into those of
// the Hermitian matrix that the reduction started from.
//
// Reads ar, ai (Householder vectors below the diagonal, normaliser roots on the
// diagonal of ai), tau and columns 1..m of zr; writes rows 1..n, columns 1..m
// of zr and zi.  zi is written before it is ever read.  Reflection i touches
// only rows 1..i - 1 and is skipped when its normaliser root is 0; in a batch
// it is skipped only when every lane's root is 0, and a lane whose root is 0
// keeps its vectors.
#include "eigen/htribk.h"

#include "eigen/column_major.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

namespace {

// Components 1..i - 1 of one vector (zrj, zij) less x * conj(u(i)), x = s + i*si
// and u(i) row i of ar and ai left of the diagonal, in the lanes of reflect.
// The vector's two arrays, and x's two parts, in the order of the formulas.
// NOLINTBEGIN(bugprone-easily-swappable-parameters)
template <typename T, typename Reflect>
inline void reflectVector(const ColumnMajor<const T>& ar, const ColumnMajor<const T>& ai,
                          std::int32_t i, T* __restrict zrj, T* __restrict zij, const T& s,
                          const T& si, const Reflect& reflect) {
    // NOLINTEND(bugprone-easily-swappable-parameters)
    for (std::int32_t k = 1; k < i; ++k) {
        zrj[k - 1] = select(reflect, zrj[k - 1] - s * ar(i, k) - si * ai(i, k), zrj[k - 1]);
        zij[k - 1] = select(reflect, zij[k - 1] - si * ar(i, k) + s * ai(i, k), zij[k - 1]);
    }
}

}  // namespace

// The routine's argument list, in the order of its contract.
// NOLINTBEGIN(bugprone-easily-swappable-parameters)
template <typename T>
void htribk(std::int32_t nm, std::int32_t n, const T* arp, const T* aip, const T* taup,
            std::int32_t m, T* zrp, T* zip, MaskOf<T> apply) {
    // NOLINTEND(bugprone-easily-swappable-parameters)
    if (m <= 0) return;  // no column to transform: nothing is written
    const ColumnMajor<const T> ar(arp, nm);
    const ColumnMajor<const T> ai(aip, nm);
    const ColumnMajor<const T> tau(taup, 2);
    const ColumnMajor<T> zr(zrp, nm);
    const ColumnMajor<T> zi(zip, nm);

    // Component k of every vector times the conjugate of phase factor k.
    for (std::int32_t k = 1; k <= n; ++k) {
        for (std::int32_t j = 1; j <= m; ++j) {
            zi(k, j) = select(apply, -(zr(k, j) * tau(2, k)), zi(k, j));
            zr(k, j) = select(apply, zr(k, j) * tau(1, k), zr(k, j));
        }
    }

    if (n == 1) return;

    // The reflections in the order of increasing i: with x = sum over k of
    // u(i)_k * z_k divided by ai(i, i)^2, component k = 1..l becomes
    // z_k - x * conj(u(i)_k).  A zero normaliser root marks a pass of the
    // reduction without reflection, so h is never a zero divisor.  Dividing
    // twice by h rather than once by h*h keeps h*h from underflowing or
    // overflowing.
    for (std::int32_t i = 2; i <= n; ++i) {
        const std::int32_t l = i - 1;
        const T h = ai(i, i);
        const MaskOf<T> reflect = butNot(apply, h == 0.0);
        if (!any(reflect)) continue;

        for (std::int32_t j = 1; j <= m; ++j) {
            T* __restrict zrj = &zr(1, j);
            T* __restrict zij = &zi(1, j);
            T s = splat<T>(0.0);
            T si = splat<T>(0.0);
            for (std::int32_t k = 1; k <= l; ++k) {
                s = s + ar(i, k) * zrj[k - 1] - ai(i, k) * zij[k - 1];
                si = si + ar(i, k) * zij[k - 1] + ai(i, k) * zrj[k - 1];
            }
            s = (s / h) / h;
            si = (si / h) / h;
            // Where every lane reflects, without the per-lane choice.
            if (all(reflect)) {
                reflectVector(ar, ai, i, zrj, zij, s, si, EveryLane{});
            } else {
                reflectVector(ar, ai, i, zrj, zij, s, si, reflect);
            }
        }
    }
}

template void htribk<double>(std::int32_t, std::int32_t, const double*, const double*,
                             const double*, std::int32_t, double*, double*, bool);
template void htribk<Lanes>(std::int32_t, std::int32_t, const Lanes*, const Lanes*, const Lanes*,
                            std::int32_t, Lanes*, Lanes*, LaneInts);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
