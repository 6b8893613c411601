// The symmetry sectors that the following of levels uses, and how each
// encodes itself as a small index and decodes again.
//
// With the field along z the pair Hamiltonian never couples states whose M
// differ by an odd number, so the parity of M is always kept.  M itself is
// kept where both rhombic terms vanish (r1 = r2 = 0, with r1 = E1/D1 and
// r2 = E2/D2), the exchange P12 |m1, m2> = |m2, m1> where the two ions are
// equivalent (r1 = r2, since D2 = D1 at every point), and
//   U = P12 exp(-i pi (S1z + S2z) / 2)
// where their rhombic axes are turned by 90 degrees against each other
// (r2 = -r1): U turns Sx^2 - Sy^2 of one ion into that of the other with
// the opposite sign.  U is unitary, not Hermitian: U^2 = (-1)^M, so its
// eigenvalues are +1, -1 on even M and +i, -i on odd M.  On one M it is the
// phase (-i)^M times P12, so its sectors are unions of the sectors of M and
// P12: the fine sectors below refine every scheme.
#pragma once

#include <cstdint>

namespace vandrolik {

// The symmetries a sweep keeps.  byP12 and byU never hold both unless M is
// kept too, where U is a function of M and P12 and adds nothing.
struct SymmetryScheme {
    bool byM = true;
    bool byP12 = true;
    bool byU = false;
};

constexpr int highestM = 3;  // |M| <= 3 for two spins 3/2
constexpr int valuesOfM = (2 * highestM) + 1;

// A sector of definite M and definite exchange parity P12 = +1 (even) or
// -1 (odd): the finest that any scheme uses.
struct FineSector {
    int M = 0;
    bool exchangeOdd = false;

    static constexpr int count = 2 * valuesOfM;
    constexpr int index() const { return (2 * (M + highestM)) + (exchangeOdd ? 1 : 0); }
    static constexpr FineSector fromIndex(int i) { return {(i / 2) - highestM, i % 2 != 0}; }
};

// A sector of a scheme: M or only its parity, and where an exchange
// operator is kept, its sign (P12 = +-1, or U = +-1 on even and +-i on odd
// M).
struct Sector {
    enum class Sign : std::uint8_t { none, plus, minus };
    bool byM = true;
    int M = 0;          // with byM
    bool oddM = false;  // without byM: the parity
    Sign sign = Sign::none;

    // The index: the projection part (M + 3, or 7 + parity) times the three
    // signs, plus the sign.
    static constexpr int signs = 3;
    static constexpr int projections = valuesOfM + 2;
    static constexpr int count = projections * signs;
    constexpr int index() const {
        const int projection = byM ? M + highestM : valuesOfM + (oddM ? 1 : 0);
        return (projection * signs) + static_cast<int>(sign);
    }
    static constexpr Sector fromIndex(int i) {
        Sector s;
        const int projection = i / signs;
        s.sign = static_cast<Sign>(i % signs);
        s.byM = projection < valuesOfM;
        s.M = s.byM ? projection - highestM : 0;
        s.oddM = s.byM ? (s.M % 2 != 0) : projection == valuesOfM + 1;
        return s;
    }
};

// The sign of U = (-i)^M P12 on a state of M and P12 sign p: (-i)^M p is
// +-1 for even M, +-i for odd M, and the sign is that of its real or
// imaginary part.  (-i)^M for M mod 4 = 0, 1, 2, 3 is 1, -i, -1, i.
constexpr bool uSignPlus(int M, bool exchangeOdd) {
    const int quarter = ((M % 4) + 4) % 4;
    const bool phasePlus = quarter == 0 || quarter == 3;
    return phasePlus != exchangeOdd;
}

// The sector of the scheme that holds a fine sector.
constexpr Sector sectorOf(const FineSector& fine, const SymmetryScheme& scheme) {
    Sector s;
    s.byM = scheme.byM;
    s.M = scheme.byM ? fine.M : 0;
    s.oddM = fine.M % 2 != 0;
    if (scheme.byP12) {
        s.sign = fine.exchangeOdd ? Sector::Sign::minus : Sector::Sign::plus;
    } else if (scheme.byU) {
        s.sign = uSignPlus(fine.M, fine.exchangeOdd) ? Sector::Sign::plus : Sector::Sign::minus;
    }
    if (!scheme.byM) s.oddM = fine.M % 2 != 0;
    return s;
}

}  // namespace vandrolik
