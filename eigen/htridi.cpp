// Householder reduction of a complex Hermitian matrix to a real symmetric
// tridiagonal matrix.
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
#include "eigen/htridi.h"

#include <cmath>
#include <cstddef>

#include "eigen/column_major.h"
#include "eigen/complex_modulus.h"
#include "eigen/lanes.h"

namespace vandrolik {

namespace {

// Any order: the steps on the caller's arrays themselves.  The six arrays
// never overlap (the caller's contract): __restrict lets the compiler keep
// values in registers across the stores of the block update.
void htridiInPlace(std::int32_t nm, std::int32_t n, double* __restrict arp, double* __restrict aip,
                   double* __restrict dp, double* __restrict ep, double* __restrict e2p,
                   double* __restrict taup) {
    const ColumnMajor ar(arp, nm);
    const ColumnMajor ai(aip, nm);
    const ColumnMajor tau(taup, 2);
    const OneBased d(dp);
    const OneBased e(ep);
    const OneBased e2(e2p);

    tau(1, n) = 1.0;
    tau(2, n) = 0.0;

    for (std::int32_t k = 1; k <= n; ++k) d(k) = ar(k, k);

    for (std::int32_t i = n; i >= 1; --i) {
        const std::int32_t l = i - 1;
        double h = 0.0;
        double scale = 0.0;

        if (l < 1) {
            e(i) = 0.0;
            e2(i) = 0.0;
        } else {
            for (std::int32_t k = 1; k <= l; ++k)
                scale = scale + std::abs(ar(i, k)) + std::abs(ai(i, k));

            // An exact test: a row that is zero left of the diagonal needs no
            // reflection and is left as it is, with no division.  A NaN scale
            // is not 0 and goes on; its NaN reaches every result.
            if (scale == 0.0) {
                tau(1, l) = 1.0;
                tau(2, l) = 0.0;
                e(i) = 0.0;
                e2(i) = 0.0;
            } else {
                for (std::int32_t k = 1; k <= l; ++k) {
                    ar(i, k) = ar(i, k) / scale;
                    ai(i, k) = ai(i, k) / scale;
                    h = h + ar(i, k) * ar(i, k) + ai(i, k) * ai(i, k);
                }

                e2(i) = scale * scale * h;
                double g = std::sqrt(h);
                e(i) = scale * g;
                // Both parts are at most 1 after the scaling.
                double f = complexModulus(ar(i, l), ai(i, l));

                double si;
                bool transformBlock = true;
                if (f != 0.0) {
                    // Factor l = -(x * factor i) / abs(x), x the scaled
                    // element next to the diagonal: the phase that makes the
                    // subdiagonal element real and non-negative.
                    tau(1, l) = (ai(i, l) * tau(2, i) - ar(i, l) * tau(1, i)) / f;
                    si = (ar(i, l) * tau(2, i) + ai(i, l) * tau(1, i)) / f;
                    h = h + f * g;
                    g = 1.0 + g / f;
                    ar(i, l) = g * ar(i, l);
                    ai(i, l) = g * ai(i, l);
                    // A single-element row leaves no block to transform.
                    if (l == 1) transformBlock = false;
                } else {
                    // x = 0 has no phase of its own; the reflection takes the
                    // real direction, with no division by f.
                    tau(1, l) = -tau(1, i);
                    si = tau(2, i);
                    ar(i, l) = g;
                }

                if (transformBlock) {
                    // p = B*conj(u) / h in e (real parts) and tau(2, .)
                    // (imaginary parts), B the leading l x l block, whose
                    // upper part is the conjugate of its stored lower part.
                    // h is not 0 here: the absolute parts of the scaled row
                    // sum to 1, so one of them is at least 1/(2l) and h is at
                    // least 1/(4l^2).
                    f = 0.0;
                    for (std::int32_t j = 1; j <= l; ++j) {
                        g = 0.0;
                        double gi = 0.0;
                        for (std::int32_t k = 1; k <= j; ++k) {
                            g = g + ar(j, k) * ar(i, k) + ai(j, k) * ai(i, k);
                            gi = gi - ar(j, k) * ai(i, k) + ai(j, k) * ar(i, k);
                        }
                        for (std::int32_t k = j + 1; k <= l; ++k) {
                            g = g + ar(k, j) * ar(i, k) - ai(k, j) * ai(i, k);
                            gi = gi - ar(k, j) * ai(i, k) - ai(k, j) * ar(i, k);
                        }
                        e(j) = g / h;
                        tau(2, j) = gi / h;
                        f = f + e(j) * ar(i, j) - tau(2, j) * ai(i, j);
                    }

                    const double hh = f / (h + h);

                    // q = p - hh*u, then B = B - q*u^H - u*q^H on the lower
                    // triangle; columns k < j of q are already in e and tau.
                    for (std::int32_t j = 1; j <= l; ++j) {
                        f = ar(i, j);
                        g = e(j) - hh * f;
                        e(j) = g;
                        const double fi = -ai(i, j);
                        const double gi = tau(2, j) - hh * fi;
                        tau(2, j) = -gi;
                        for (std::int32_t k = 1; k <= j; ++k) {
                            ar(j, k) =
                                ar(j, k) - f * e(k) - g * ar(i, k) + fi * tau(2, k) + gi * ai(i, k);
                            ai(j, k) =
                                ai(j, k) - f * tau(2, k) - g * ai(i, k) - fi * e(k) - gi * ar(i, k);
                        }
                    }
                }

                for (std::int32_t k = 1; k <= l; ++k) {
                    ar(i, k) = scale * ar(i, k);
                    ai(i, k) = scale * ai(i, k);
                }
                tau(2, l) = -si;
            }
        }

        // The diagonal as transformed by the passes so far goes to d, the
        // supplied one (kept in d since the start) back to ar.
        const double hh = d(i);
        d(i) = ar(i, i);
        ar(i, i) = hh;
        ai(i, i) = scale * std::sqrt(h);
    }
}

// Orders up to 16 (the program's): the same steps, with the leading block kept
// in a local copy that holds both triangles, so that the products and the
// update of step 10 run down whole columns, several rows (lanes) at a time.
//
// br, bi hold element (j, k) of the block at [(k - 1)*16 + (j - 1)]: column k
// is contiguous.  Below and on the diagonal (j >= k) that is the lower
// element (j, k) itself; above it (j < k) the same lower element (k, j),
// unconjugated, so that column i above the diagonal is row i of the lower
// triangle, and column k holds every element that step 10.2 names for k.
// Lane j of column k therefore takes the lower formula of step 10 when
// j >= k and the mirrored one (the terms of "k = j + 1..l") when j < k, each
// applied exactly as written, term by term, with the element it names; the
// update of step 10.4 computes the mirrored entries by the very expression
// that gives the lower element (k, j), so both copies carry the same bits.
//
// The caller's arrays receive exactly what the steps leave in them: row i of
// ar, ai when pass i ends, d, e, e2 and tau where the steps set them.  The
// scratch use of e and tau(2, .) by step 10 is kept in local vectors: every
// position it would touch is set to its final value by a later pass.  Lanes
// beyond the block compute on zeros and leave what they touch unchanged;
// their values are never used.
constexpr std::int32_t blockOrder = 16;
constexpr int blockChunks = blockOrder / laneCount;

// How a chunk of lanes (rows first..first + laneCount - 1) lies against the
// diagonal element of column k: all on or below it, all above it, or across.
enum class Side { lower, across, upper };

constexpr Side sideOf(int c, std::int32_t k) {
    const std::int32_t first = c * laneCount + 1;
    if (k <= first) return Side::lower;
    if (k > first + laneCount - 1) return Side::upper;
    return Side::across;
}

void htridiOnLocalBlock(std::int32_t nm, std::int32_t n, double* __restrict arp,
                        double* __restrict aip, double* __restrict dp, double* __restrict ep,
                        double* __restrict e2p, double* __restrict taup) {
    const ColumnMajor ar(arp, nm);
    const ColumnMajor ai(aip, nm);
    const ColumnMajor tau(taup, 2);
    const OneBased d(dp);
    const OneBased e(ep);
    const OneBased e2(e2p);

    alignas(64) double br[blockOrder * blockOrder] = {};
    alignas(64) double bi[blockOrder * blockOrder] = {};
    const auto at = [](std::int32_t j, std::int32_t k) {
        return static_cast<std::size_t>(k - 1) * blockOrder + static_cast<std::size_t>(j - 1);
    };
    for (std::int32_t k = 1; k <= n; ++k) {
        for (std::int32_t j = k; j <= n; ++j) {
            br[at(j, k)] = ar(j, k);
            bi[at(j, k)] = ai(j, k);
            br[at(k, j)] = ar(j, k);
            bi[at(k, j)] = ai(j, k);
        }
    }
    const auto column = [&](const double* b, int c, std::int32_t k) {
        return loadLanes(&b[at(c * laneCount + 1, k)]);
    };

    // The row number of every lane.
    Lanes row[blockChunks];
    for (int c = 0; c < blockChunks; ++c)
        for (int lane = 0; lane < laneCount; ++lane) row[c][lane] = c * laneCount + lane + 1;

    tau(1, n) = 1.0;
    tau(2, n) = 0.0;

    for (std::int32_t k = 1; k <= n; ++k) d(k) = ar(k, k);

    // Row i of the lower triangle (u, zeros beyond column l), and the vectors
    // p, then q, of step 10 (real parts in pe, imaginary parts in pt, as e
    // and tau(2, .) would hold them, zeros beyond l).
    alignas(64) double ur[blockOrder], ui[blockOrder];
    alignas(64) double pe[blockOrder], pt[blockOrder];

    for (std::int32_t i = n; i >= 1; --i) {
        const std::int32_t l = i - 1;
        double h = 0.0;
        double scale = 0.0;
        // The chunks that hold rows 1..l.
        const int chunks = (l + laneCount - 1) / laneCount;

        if (l < 1) {
            e(i) = 0.0;
            e2(i) = 0.0;
        } else {
            for (int c = 0; c < blockChunks; ++c) {
                const auto inside = row[c] <= static_cast<double>(l);
                const Lanes zero = {};
                storeLanes(&ur[c * laneCount], inside ? column(br, c, i) : zero);
                storeLanes(&ui[c * laneCount], inside ? column(bi, c, i) : zero);
            }

            for (std::int32_t k = 1; k <= l; ++k)
                scale = scale + std::abs(ur[k - 1]) + std::abs(ui[k - 1]);

            // An exact test; a row that is zero left of the diagonal is left
            // as it is (its zeros may carry sign bits), with no division.
            if (scale == 0.0) {
                tau(1, l) = 1.0;
                tau(2, l) = 0.0;
                e(i) = 0.0;
                e2(i) = 0.0;
                for (std::int32_t k = 1; k <= l; ++k) {
                    ar(i, k) = ur[k - 1];
                    ai(i, k) = ui[k - 1];
                }
            } else {
                alignas(64) double squares[2 * blockOrder];
                for (int c = 0; c < chunks; ++c) {
                    const Lanes x = loadLanes(&ur[c * laneCount]) / scale;
                    const Lanes y = loadLanes(&ui[c * laneCount]) / scale;
                    storeLanes(&ur[c * laneCount], x);
                    storeLanes(&ui[c * laneCount], y);
                    storeLanes(&squares[c * laneCount], x * x);
                    storeLanes(&squares[blockOrder + c * laneCount], y * y);
                }
                for (std::int32_t k = 1; k <= l; ++k)
                    h = h + squares[k - 1] + squares[blockOrder + k - 1];

                e2(i) = scale * scale * h;
                double g = std::sqrt(h);
                e(i) = scale * g;
                double f = complexModulus(ur[l - 1], ui[l - 1]);

                double si;
                bool transformBlock = true;
                if (f != 0.0) {
                    tau(1, l) = (ui[l - 1] * tau(2, i) - ur[l - 1] * tau(1, i)) / f;
                    si = (ur[l - 1] * tau(2, i) + ui[l - 1] * tau(1, i)) / f;
                    h = h + f * g;
                    g = 1.0 + g / f;
                    ur[l - 1] = g * ur[l - 1];
                    ui[l - 1] = g * ui[l - 1];
                    if (l == 1) transformBlock = false;
                } else {
                    tau(1, l) = -tau(1, i);
                    si = tau(2, i);
                    ur[l - 1] = g;
                }

                if (transformBlock) {
                    // Step 10.2: g and gi of every j, each lane adding its
                    // terms for k = 1..l in increasing order.
                    Lanes gs[blockChunks] = {}, gis[blockChunks] = {};
                    const auto add = [&]<Side side>(int c, std::int32_t k) {
                        const Lanes xr = column(br, c, k);
                        const Lanes xi = column(bi, c, k);
                        const double urk = ur[k - 1];
                        const double uik = ui[k - 1];
                        const Lanes g1 = gs[c] + xr * urk;
                        const Lanes gi1 = gis[c] - xr * uik;
                        if constexpr (side == Side::lower) {
                            gs[c] = g1 + xi * uik;
                            gis[c] = gi1 + xi * urk;
                        } else if constexpr (side == Side::upper) {
                            gs[c] = g1 - xi * uik;
                            gis[c] = gi1 - xi * urk;
                        } else {
                            const auto lower = row[c] >= static_cast<double>(k);
                            const Lanes t2 = xi * uik;
                            const Lanes t4 = xi * urk;
                            gs[c] = lower ? g1 + t2 : g1 - t2;
                            gis[c] = lower ? gi1 + t4 : gi1 - t4;
                        }
                    };
                    for (std::int32_t k = 1; k <= l; ++k) {
                        for (int c = 0; c < chunks; ++c) {
                            switch (sideOf(c, k)) {
                                case Side::lower:
                                    add.template operator()<Side::lower>(c, k);
                                    break;
                                case Side::across:
                                    add.template operator()<Side::across>(c, k);
                                    break;
                                case Side::upper:
                                    add.template operator()<Side::upper>(c, k);
                                    break;
                            }
                        }
                    }
                    alignas(64) double termr[blockOrder] = {}, termi[blockOrder] = {};
                    for (int c = 0; c < chunks; ++c) {
                        const auto inside = row[c] <= static_cast<double>(l);
                        const Lanes zero = {};
                        const Lanes ev = inside ? gs[c] / h : zero;
                        const Lanes tv = inside ? gis[c] / h : zero;
                        storeLanes(&pe[c * laneCount], ev);
                        storeLanes(&pt[c * laneCount], tv);
                        storeLanes(&termr[c * laneCount], ev * loadLanes(&ur[c * laneCount]));
                        storeLanes(&termi[c * laneCount], tv * loadLanes(&ui[c * laneCount]));
                    }
                    f = 0.0;
                    for (std::int32_t j = 1; j <= l; ++j) f = f + termr[j - 1] - termi[j - 1];

                    const double hh = f / (h + h);

                    // Step 10.4: q for every j first (q(j) depends only on
                    // p(j) and u(j)), then the update of the block; it reads
                    // e(k) and tau(2, k) only as q(k).
                    alignas(64) double fa[blockOrder], ga[blockOrder], fia[blockOrder],
                        gia[blockOrder];
                    for (int c = 0; c < chunks; ++c) {
                        const Lanes fv = loadLanes(&ur[c * laneCount]);
                        const Lanes gv = loadLanes(&pe[c * laneCount]) - hh * fv;
                        const Lanes fiv = -loadLanes(&ui[c * laneCount]);
                        const Lanes giv = loadLanes(&pt[c * laneCount]) - hh * fiv;
                        storeLanes(&fa[c * laneCount], fv);
                        storeLanes(&ga[c * laneCount], gv);
                        storeLanes(&fia[c * laneCount], fiv);
                        storeLanes(&gia[c * laneCount], giv);
                        storeLanes(&pe[c * laneCount], gv);
                        storeLanes(&pt[c * laneCount], -giv);
                    }
                    // Element (j, k) of the lower triangle, from f, g, fi, gi
                    // of row j and e, tau(2, .), ar(i, .), ai(i, .) at k:
                    // lanes on or below the diagonal take row j = the lane
                    // with k fixed, mirrored lanes row k with column j = the
                    // lane.
                    const auto update = [&]<Side side>(int c, std::int32_t k) {
                        const int from = c * laneCount;
                        Lanes af, ag, afi, agi, be, bt, bur, bui;
                        const auto ofRow = [&] {
                            af = loadLanes(&fa[from]);
                            ag = loadLanes(&ga[from]);
                            afi = loadLanes(&fia[from]);
                            agi = loadLanes(&gia[from]);
                            be = splatLanes(pe[k - 1]);
                            bt = splatLanes(pt[k - 1]);
                            bur = splatLanes(ur[k - 1]);
                            bui = splatLanes(ui[k - 1]);
                        };
                        const auto ofColumn = [&] {
                            af = splatLanes(fa[k - 1]);
                            ag = splatLanes(ga[k - 1]);
                            afi = splatLanes(fia[k - 1]);
                            agi = splatLanes(gia[k - 1]);
                            be = loadLanes(&pe[from]);
                            bt = loadLanes(&pt[from]);
                            bur = loadLanes(&ur[from]);
                            bui = loadLanes(&ui[from]);
                        };
                        if constexpr (side == Side::lower) {
                            ofRow();
                        } else if constexpr (side == Side::upper) {
                            ofColumn();
                        } else {
                            ofRow();
                            const Lanes rf = af, rg = ag, rfi = afi, rgi = agi;
                            const Lanes re = be, rt = bt, rur = bur, rui = bui;
                            ofColumn();
                            const auto lower = row[c] >= static_cast<double>(k);
                            af = lower ? rf : af;
                            ag = lower ? rg : ag;
                            afi = lower ? rfi : afi;
                            agi = lower ? rgi : agi;
                            be = lower ? re : be;
                            bt = lower ? rt : bt;
                            bur = lower ? rur : bur;
                            bui = lower ? rui : bui;
                        }
                        Lanes xr = column(br, c, k);
                        Lanes xi = column(bi, c, k);
                        xr = xr - af * be - ag * bur + afi * bt + agi * bui;
                        xi = xi - af * bt - ag * bui - afi * be - agi * bur;
                        storeLanes(&br[at(from + 1, k)], xr);
                        storeLanes(&bi[at(from + 1, k)], xi);
                    };
                    const auto updateColumn = [&](std::int32_t k) {
                        for (int c = 0; c < chunks; ++c) {
                            switch (sideOf(c, k)) {
                                case Side::lower:
                                    update.template operator()<Side::lower>(c, k);
                                    break;
                                case Side::across:
                                    update.template operator()<Side::across>(c, k);
                                    break;
                                case Side::upper:
                                    update.template operator()<Side::upper>(c, k);
                                    break;
                            }
                        }
                    };
                    // Column l first: it holds row l, with which the next
                    // pass begins while the other columns are updated.
                    updateColumn(l);
                    for (std::int32_t k = 1; k < l; ++k) updateColumn(k);
                }

                for (std::int32_t k = 1; k <= l; ++k) {
                    ar(i, k) = scale * ur[k - 1];
                    ai(i, k) = scale * ui[k - 1];
                }
                tau(2, l) = -si;
            }
        }

        const double hh = d(i);
        d(i) = br[at(i, i)];
        ar(i, i) = hh;
        ai(i, i) = scale * std::sqrt(h);
    }
}

}  // namespace

void htridi(std::int32_t nm, std::int32_t n, double* arp, double* aip, double* dp, double* ep,
            double* e2p, double* taup) {
    // An order below 1 has nothing to reduce, and tau(1, n) would lie
    // outside the caller's array.
    if (n < 1) return;
    // The local block pays only when at least four rows share a register:
    // with two lanes its copies cost more than the lanes save (3.8 against
    // 3.2 us at order 16).
    if (n <= blockOrder && laneCount >= 4)
        htridiOnLocalBlock(nm, n, arp, aip, dp, ep, e2p, taup);
    else
        htridiInPlace(nm, n, arp, aip, dp, ep, e2p, taup);
}

}  // namespace vandrolik
