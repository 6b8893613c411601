#include "hamiltonian/pairham_in_field.h"

#include <algorithm>
#include <type_traits>

#include "eigen/lanes.h"
#include "hamiltonian/pair_constants.h"
#include "hamiltonian/product_basis.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

namespace {

constexpr int order = productStateCount;

// Position of element (r, c), 1-based, in a column-major array of row
// dimension 16.
constexpr int at(int r, int c) { return (r - 1) + order * (c - 1); }

// Diagonal elements, one row per basis state k = 4*(3/2 - m1) + (3/2 - m2) + 1.
// exchange is -2*m1*m2 (the Sz part of -2J S1.S2, in units of J); s1, s2 are
// m^2 - 5/4 of each ion (+1 for |m| = 3/2, -1 for |m| = 1/2), the axial
// zero-field splitting in units of D; m1, m2 multiply g*muB*Bz.
struct DiagonalRow {
    double exchange;
    double s1;
    double s2;
    double m1;
    double m2;
};

constexpr DiagonalRow diagonalTable[order] = {
    {-4.5, +1.0, +1.0, +1.5, +1.5},  // k = 1   |+3/2, +3/2>
    {-1.5, +1.0, -1.0, +1.5, +0.5},  // k = 2   |+3/2, +1/2>
    {+1.5, +1.0, -1.0, +1.5, -0.5},  // k = 3   |+3/2, -1/2>
    {+4.5, +1.0, +1.0, +1.5, -1.5},  // k = 4   |+3/2, -3/2>
    {-1.5, -1.0, +1.0, +0.5, +1.5},  // k = 5   |+1/2, +3/2>
    {-0.5, -1.0, -1.0, +0.5, +0.5},  // k = 6   |+1/2, +1/2>
    {+0.5, -1.0, -1.0, +0.5, -0.5},  // k = 7   |+1/2, -1/2>
    {+1.5, -1.0, +1.0, +0.5, -1.5},  // k = 8   |+1/2, -3/2>
    {+1.5, -1.0, +1.0, -0.5, +1.5},  // k = 9   |-1/2, +3/2>
    {+0.5, -1.0, -1.0, -0.5, +0.5},  // k = 10  |-1/2, +1/2>
    {-0.5, -1.0, -1.0, -0.5, -0.5},  // k = 11  |-1/2, -1/2>
    {-1.5, -1.0, +1.0, -0.5, -1.5},  // k = 12  |-1/2, -3/2>
    {+4.5, +1.0, +1.0, -1.5, +1.5},  // k = 13  |-3/2, +3/2>
    {+1.5, +1.0, -1.0, -1.5, +0.5},  // k = 14  |-3/2, +1/2>
    {-1.5, +1.0, -1.0, -1.5, -0.5},  // k = 15  |-3/2, -1/2>
    {-4.5, +1.0, +1.0, -1.5, -1.5},  // k = 16  |-3/2, -3/2>
};

// Flip-flop elements -J (S1+ S2- + S1- S2+): row state |m1 + 1, m2 - 1>,
// column state |m1, m2>, so r = c - 3.  The coupling names which of the three
// exchange elements the pair of ladder factors gives.
enum ExchangeCoupling { root3Root3, root3Two, twoTwo };

struct ExchangeElement {
    int r;
    int c;
    ExchangeCoupling coupling;
};

constexpr ExchangeElement exchangeTable[] = {
    {2, 5, root3Root3},   {3, 6, root3Two},   {4, 7, root3Root3},
    {6, 9, root3Two},     {7, 10, twoTwo},    {8, 11, root3Two},
    {10, 13, root3Root3}, {11, 14, root3Two}, {12, 15, root3Root3},
};

// Rhombic elements E (Sx^2 - Sy^2) link m and m + 2 of one ion, the other
// ion's projection being equal: c = r + 2 for ion 2, c = r + 8 for ion 1.
enum Ion { ion1, ion2 };

struct RhombicElement {
    int r;
    int c;
    Ion ion;
};

constexpr RhombicElement rhombicTable[] = {
    {1, 3, ion2},   {2, 4, ion2},   {5, 7, ion2},  {6, 8, ion2},  {9, 11, ion2}, {10, 12, ion2},
    {13, 15, ion2}, {14, 16, ion2}, {1, 9, ion1},  {2, 10, ion1}, {3, 11, ion1}, {4, 12, ion1},
    {5, 13, ion1},  {6, 14, ion1},  {7, 15, ion1}, {8, 16, ion1},
};

// Transverse Zeeman elements link m and m + 1 of one ion, the row state having
// the higher projection: c = r + 1 for ion 2, c = r + 4 for ion 1.  Links that
// involve m = +-3/2 use muBhalfRoot3, the link between +1/2 and -1/2 uses muB.
enum TransverseCoupling { halfRoot3, one };

struct TransverseElement {
    int r;
    int c;
    Ion ion;
    TransverseCoupling coupling;
};

constexpr TransverseElement transverseTable[] = {
    {1, 2, ion2, halfRoot3},   {3, 4, ion2, halfRoot3},   {5, 6, ion2, halfRoot3},
    {7, 8, ion2, halfRoot3},   {9, 10, ion2, halfRoot3},  {11, 12, ion2, halfRoot3},
    {13, 14, ion2, halfRoot3}, {15, 16, ion2, halfRoot3}, {2, 3, ion2, one},
    {6, 7, ion2, one},         {10, 11, ion2, one},       {14, 15, ion2, one},
    {1, 5, ion1, halfRoot3},   {2, 6, ion1, halfRoot3},   {3, 7, ion1, halfRoot3},
    {4, 8, ion1, halfRoot3},   {9, 13, ion1, halfRoot3},  {10, 14, ion1, halfRoot3},
    {11, 15, ion1, halfRoot3}, {12, 16, ion1, halfRoot3}, {5, 9, ion1, one},
    {6, 10, ion1, one},        {7, 11, ion1, one},        {8, 12, ion1, one},
};

// An element of one field for every point in each lane, bits unchanged; an
// element of a field per point as it is.
template <typename T, typename F>
T asBatch(F x) {
    if constexpr (std::is_same_v<F, double>) {
        return splat<T>(x);
    } else {
        return x;
    }
}

}  // namespace

template <typename T, typename F>
void pairhamInField(const PairParametersOf<T>& params, const PairFieldOf<F>& field, T* ar, T* ai) {
    const T J = params.J;
    const T D1 = params.D1;
    const T E1 = params.E1;
    const T D2 = params.D2;
    const T E2 = params.E2;
    const F Bx = field.Bx;
    const F By = field.By;
    const F muBBz = field.muBBz;

    // Couplings of this build, indexed like the tables.
    const T exchange[3] = {
        -(J * exchangeRoot3Root3),
        -(J * exchangeRoot3Two),
        -(J * exchangeTwoTwo),
    };
    const T rhombic[2] = {E1 * rhombicRoot3, E2 * rhombicRoot3};
    const double gx[2] = {g1x, g2x};
    const double gy[2] = {g1y, g2y};
    const double q[2] = {muBhalfRoot3, muB};
    F transverseRe[2][2];
    F transverseIm[2][2];
    for (int ion = 0; ion < 2; ++ion) {
        for (int kind = 0; kind < 2; ++kind) {
            transverseRe[ion][kind] = (gx[ion] * q[kind]) * Bx;
            transverseIm[ion][kind] = -((gy[ion] * q[kind]) * By);
        }
    }

    // Clear both arrays: the solver leaves its own data in them, including the
    // diagonal of ai, which must be zero on its entry.
    std::fill_n(ar, order * order, splat<T>(0.0));
    std::fill_n(ai, order * order, splat<T>(0.0));

    for (int k = 1; k <= order; ++k) {
        const DiagonalRow& row = diagonalTable[k - 1];
        ar[at(k, k)] = ((((row.exchange * J) + row.s1 * D1) + row.s2 * D2) + (g1z * row.m1) * muBBz)
                       + (g2z * row.m2) * muBBz;
    }
    for (const ExchangeElement& x : exchangeTable) {
        ar[at(x.r, x.c)] = exchange[x.coupling];
    }
    for (const RhombicElement& x : rhombicTable) {
        ar[at(x.r, x.c)] = rhombic[x.ion];
    }
    for (const TransverseElement& x : transverseTable) {
        ar[at(x.r, x.c)] = asBatch<T>(transverseRe[x.ion][x.coupling]);
        ai[at(x.r, x.c)] = asBatch<T>(transverseIm[x.ion][x.coupling]);
    }

    // Completion from the upper triangle: element (b, a) is assigned from
    // (a, b).  A lower element is set from its upper mirror before that mirror
    // is visited again, so the second visit writes the upper element back with
    // its own value (ai negated twice), and the diagonal of ai stays zero.
    for (int a = 1; a <= order; ++a) {
        for (int b = 1; b <= order; ++b) {
            ar[at(b, a)] = ar[at(a, b)];
            ai[at(b, a)] = -ai[at(a, b)];
        }
    }
}

template void pairhamInField<double, double>(const PairParameters&, const PairField&, double*,
                                             double*);
template void pairhamInField<Lanes, double>(const PairParametersOf<Lanes>&, const PairField&,
                                            Lanes*, Lanes*);
template void pairhamInField<Lanes, Lanes>(const PairParametersOf<Lanes>&,
                                           const PairFieldOf<Lanes>&, Lanes*, Lanes*);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
