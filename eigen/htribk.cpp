// Back-transformation of eigenvectors of the tridiagonal matrix into those of
// the Hermitian matrix that the reduction started from.
//
// Reads ar, ai (Householder vectors below the diagonal, normaliser roots on the
// diagonal of ai), tau and columns 1..m of zr; writes rows 1..n, columns 1..m
// of zr and zi.  zi is written before it is ever read.  Reflection i touches
// only rows 1..i - 1 and is skipped when its normaliser root is 0.
#include "eigen/htribk.h"

#include <cstddef>

#include "eigen/column_major.h"
#include "eigen/lanes.h"

namespace vandrolik {

namespace {

// Any order: the steps on the caller's arrays themselves.
void htribkInPlace(std::int32_t nm, std::int32_t n, const double* arp, const double* aip,
                   const double* taup, std::int32_t m, double* zrp, double* zip) {
    const ConstColumnMajor ar(arp, nm);
    const ConstColumnMajor ai(aip, nm);
    const ConstColumnMajor tau(taup, 2);
    const ColumnMajor zr(zrp, nm);
    const ColumnMajor zi(zip, nm);

    // Component k of every vector times the conjugate of phase factor k.
    for (std::int32_t k = 1; k <= n; ++k) {
        for (std::int32_t j = 1; j <= m; ++j) {
            zi(k, j) = -(zr(k, j) * tau(2, k));
            zr(k, j) = zr(k, j) * tau(1, k);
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
        const double h = ai(i, i);
        if (h == 0.0) continue;

        for (std::int32_t j = 1; j <= m; ++j) {
            double* __restrict zrj = &zr(1, j);
            double* __restrict zij = &zi(1, j);
            double s = 0.0;
            double si = 0.0;
            for (std::int32_t k = 1; k <= l; ++k) {
                s = s + ar(i, k) * zrj[k - 1] - ai(i, k) * zij[k - 1];
                si = si + ar(i, k) * zij[k - 1] + ai(i, k) * zrj[k - 1];
            }
            s = (s / h) / h;
            si = (si / h) / h;
            for (std::int32_t k = 1; k <= l; ++k) {
                zrj[k - 1] = zrj[k - 1] - s * ar(i, k) - si * ai(i, k);
                zij[k - 1] = zij[k - 1] - si * ar(i, k) + s * ai(i, k);
            }
        }
    }
}

// Up to 16 rows and 16 columns (the program's order): the same steps on a
// local copy of zr and zi stored row by row, so that row k of all m vectors
// is contiguous and the m columns' sums and updates run side by side in
// lanes, each lane doing exactly the steps of its column j.  Lanes beyond m
// work on zeros and are never stored.
constexpr std::int32_t localOrder = 16;

void htribkOnLocalRows(std::int32_t nm, std::int32_t n, const double* __restrict arp,
                       const double* __restrict aip, const double* __restrict taup, std::int32_t m,
                       double* __restrict zrp, double* __restrict zip) {
    const ConstColumnMajor ar(arp, nm);
    const ConstColumnMajor ai(aip, nm);
    const ConstColumnMajor tau(taup, 2);
    const ColumnMajor zr(zrp, nm);
    const ColumnMajor zi(zip, nm);

    // xr, xi: element (k, j) at [(k - 1)*16 + (j - 1)].
    alignas(64) double xr[localOrder * localOrder] = {};
    alignas(64) double xi[localOrder * localOrder] = {};
    const auto at = [](std::int32_t k, int lane) {
        return static_cast<std::size_t>(k - 1) * localOrder + static_cast<std::size_t>(lane);
    };
    const int chunks = (m + laneCount - 1) / laneCount;

    for (std::int32_t j = 1; j <= m; ++j)
        for (std::int32_t k = 1; k <= n; ++k) xr[at(k, j - 1)] = zr(k, j);

    // Component k of every vector times the conjugate of phase factor k.
    for (std::int32_t k = 1; k <= n; ++k) {
        const double t1 = tau(1, k);
        const double t2 = tau(2, k);
        for (int c = 0; c < chunks; ++c) {
            const Lanes x = loadLanes(&xr[at(k, c * laneCount)]);
            storeLanes(&xi[at(k, c * laneCount)], -(x * t2));
            storeLanes(&xr[at(k, c * laneCount)], x * t1);
        }
    }

    // The reflections in the order of increasing i, as above; the sums of
    // all columns at once, k in increasing order in every lane.
    for (std::int32_t i = 2; i <= n; ++i) {
        const std::int32_t l = i - 1;
        const double h = ai(i, i);
        if (h == 0.0) continue;

        Lanes s[localOrder / laneCount] = {}, si[localOrder / laneCount] = {};
        for (std::int32_t k = 1; k <= l; ++k) {
            const double ark = ar(i, k);
            const double aik = ai(i, k);
            for (int c = 0; c < chunks; ++c) {
                const Lanes x = loadLanes(&xr[at(k, c * laneCount)]);
                const Lanes y = loadLanes(&xi[at(k, c * laneCount)]);
                s[c] = s[c] + ark * x - aik * y;
                si[c] = si[c] + ark * y + aik * x;
            }
        }
        for (int c = 0; c < chunks; ++c) {
            s[c] = (s[c] / h) / h;
            si[c] = (si[c] / h) / h;
        }
        for (std::int32_t k = 1; k <= l; ++k) {
            const double ark = ar(i, k);
            const double aik = ai(i, k);
            for (int c = 0; c < chunks; ++c) {
                const Lanes x = loadLanes(&xr[at(k, c * laneCount)]);
                const Lanes y = loadLanes(&xi[at(k, c * laneCount)]);
                storeLanes(&xr[at(k, c * laneCount)], x - s[c] * ark - si[c] * aik);
                storeLanes(&xi[at(k, c * laneCount)], y - si[c] * ark + s[c] * aik);
            }
        }
    }

    for (std::int32_t j = 1; j <= m; ++j) {
        for (std::int32_t k = 1; k <= n; ++k) {
            zr(k, j) = xr[at(k, j - 1)];
            zi(k, j) = xi[at(k, j - 1)];
        }
    }
}

}  // namespace

void htribk(std::int32_t nm, std::int32_t n, const double* arp, const double* aip,
            const double* taup, std::int32_t m, double* zrp, double* zip) {
    if (m <= 0) return;  // no column to transform: nothing is written
    if (n <= localOrder && m <= localOrder)
        htribkOnLocalRows(nm, n, arp, aip, taup, m, zrp, zip);
    else
        htribkInPlace(nm, n, arp, aip, taup, m, zrp, zip);
}

}  // namespace vandrolik
