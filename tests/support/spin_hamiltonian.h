// Reference construction of the ion-pair Hamiltonian from spin operators.
//
// The matrix is assembled the textbook way, independently of the element
// tables of the code under test: the spin-3/2 matrices Sz, S+ and S- of one
// ion (ladder factors sqrt(S(S+1) - m(m+1)) computed here), Sx and Sy from
// them, Kronecker products into the sixteen product states k = 4*(3/2 - m1) +
// (3/2 - m2) + 1 (m1 slowest, both from +3/2 down), and the three terms
//
//     -2J S1.S2 + sum over ions [D (Sz^2 - 5/4) + E (Sx^2 - Sy^2)]
//               + sum over ions muB (gx Bx Sx + gy By Sy + gz Bz Sz).
//
// It uses the model's constants: muB = 0.46686, all g-values 2.0 unless
// given (both ions alike, along x, y and z), and 0.40431
// in place of muB*sqrt(3)/2 in the transverse Zeeman elements that involve
// m = +-3/2.  The operator products round differently from the element
// formulas, so a comparison needs a tolerance of a few ulps of the scale of
// the parameters.
#pragma once

#include <array>
#include <cmath>
#include <complex>

namespace vandrolik::test {

// The five parameters of a sweep point, in cm^-1.
struct ReferencePair {
    double J;
    double D1;
    double E1;
    double D2;
    double E2;
};

// Field components in tesla.
struct ReferenceField {
    double Bx;
    double By;
    double Bz;
};

// The model's fixed field, 0.1 T at polar angle 0 and azimuth 1.57079633.
inline ReferenceField modelField() {
    const double Bmag = 0.1;
    const double polar = 0.0;
    const double azimuth = 1.57079633;
    return {std::sin(azimuth) * std::sin(polar) * Bmag, std::cos(azimuth) * std::sin(polar) * Bmag,
            std::cos(polar) * Bmag};
}

// A 16 x 16 complex matrix, column-major: element (r, c), 1-based, at
// position (r - 1) + 16*(c - 1) of a.
struct ReferenceMatrix {
    std::array<std::complex<double>, 256> a{};
    std::complex<double> operator()(int r, int c) const {
        return a[static_cast<std::size_t>((r - 1) + 16 * (c - 1))];
    }
};

namespace spin_detail {

using Complex = std::complex<double>;

// Operators of one spin 3/2 on the states m = 3/2 - i, i = 0..3; element (i, j).
struct Op4 {
    std::array<Complex, 16> e{};
    Complex& operator()(int i, int j) { return e[static_cast<std::size_t>(4 * i + j)]; }
    Complex operator()(int i, int j) const { return e[static_cast<std::size_t>(4 * i + j)]; }
};

inline Op4 operator+(const Op4& x, const Op4& y) {
    Op4 z;
    for (int i = 0; i < 16; ++i) z.e[i] = x.e[i] + y.e[i];
    return z;
}
inline Op4 operator-(const Op4& x, const Op4& y) {
    Op4 z;
    for (int i = 0; i < 16; ++i) z.e[i] = x.e[i] - y.e[i];
    return z;
}
inline Op4 operator*(Complex s, const Op4& x) {
    Op4 z;
    for (int i = 0; i < 16; ++i) z.e[i] = s * x.e[i];
    return z;
}
inline Op4 operator*(const Op4& x, const Op4& y) {
    Op4 z;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) z(i, j) += x(i, k) * y(k, j);
    return z;
}
inline Op4 identity4() {
    Op4 z;
    for (int i = 0; i < 4; ++i) z(i, i) = 1.0;
    return z;
}
inline Op4 adjoint(const Op4& x) {
    Op4 z;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) z(i, j) = std::conj(x(j, i));
    return z;
}

inline double projection(int i) { return 1.5 - i; }

inline Op4 spinZ() {
    Op4 z;
    for (int i = 0; i < 4; ++i) z(i, i) = projection(i);
    return z;
}

// S+ |m> = sqrt(S(S+1) - m(m+1)) |m+1>, S = 3/2.
inline Op4 spinRaise() {
    Op4 z;
    for (int j = 1; j < 4; ++j) {
        const double m = projection(j);
        z(j - 1, j) = std::sqrt(3.75 - m * (m + 1.0));
    }
    return z;
}

// The model's muB*S+: muB times the ladder factor 2 on the link +1/2 <- -1/2,
// and 2*0.40431 (standing for muB*sqrt(3)) on the links that involve +-3/2.
inline Op4 modelMagnetonRaise() {
    const double muB = 0.46686;
    const double muBhalfRoot3 = 0.40431;
    Op4 z;
    for (int j = 1; j < 4; ++j) {
        const bool involvesThreeHalves = j == 1 || j == 3;
        z(j - 1, j) = involvesThreeHalves ? 2.0 * muBhalfRoot3 : 2.0 * muB;
    }
    return z;
}

// Ion 1 is the slow index of the product basis: (A1 (x) A2)(4 i1 + i2, 4 j1 + j2)
// = A1(i1, j1) A2(i2, j2).
inline void addKronecker(ReferenceMatrix& h, Complex s, const Op4& a1, const Op4& a2) {
    for (int i1 = 0; i1 < 4; ++i1)
        for (int j1 = 0; j1 < 4; ++j1)
            for (int i2 = 0; i2 < 4; ++i2)
                for (int j2 = 0; j2 < 4; ++j2) {
                    const int r = 4 * i1 + i2;
                    const int c = 4 * j1 + j2;
                    h.a[static_cast<std::size_t>(r + 16 * c)] += s * (a1(i1, j1) * a2(i2, j2));
                }
}

}  // namespace spin_detail

// The g-values along x, y and z, the same for both ions.
struct ReferenceG {
    double x = 2.0;
    double y = 2.0;
    double z = 2.0;
};

// The Hamiltonian of the pair for the parameters p in the field b (by default
// the model's fixed field) with the g-values g, built from spin operators as
// described above.
inline ReferenceMatrix spinHamiltonian(const ReferencePair& p,
                                       const ReferenceField& b = modelField(),
                                       const ReferenceG& g = {}) {
    using namespace spin_detail;
    const Complex i(0.0, 1.0);
    const double muB = 0.46686;

    const Op4 one = identity4();
    const Op4 sz = spinZ();
    const Op4 sPlus = spinRaise();
    const Op4 sMinus = adjoint(sPlus);
    const Op4 sx = Complex(0.5) * (sPlus + sMinus);
    const Op4 sy = (Complex(1.0) / (2.0 * i)) * (sPlus - sMinus);

    const Op4 lPlus = modelMagnetonRaise();
    const Op4 lMinus = adjoint(lPlus);
    const Op4 muBsx = Complex(0.5) * (lPlus + lMinus);
    const Op4 muBsy = (Complex(1.0) / (2.0 * i)) * (lPlus - lMinus);
    const Op4 zeeman =
        Complex(g.x * b.Bx) * muBsx + Complex(g.y * b.By) * muBsy + Complex(g.z * b.Bz * muB) * sz;

    const Op4 axial = sz * sz - Complex(1.25) * one;
    const Op4 rhombic = sx * sx - sy * sy;

    ReferenceMatrix h;
    addKronecker(h, -2.0 * p.J, sx, sx);
    addKronecker(h, -2.0 * p.J, sy, sy);
    addKronecker(h, -2.0 * p.J, sz, sz);
    addKronecker(h, 1.0, Complex(p.D1) * axial + Complex(p.E1) * rhombic + zeeman, one);
    addKronecker(h, 1.0, one, Complex(p.D2) * axial + Complex(p.E2) * rhombic + zeeman);
    return h;
}

}  // namespace vandrolik::test
