// The levels of a pair whose ions do not interact (J = 0).
//
// Then H = h1 x 1 + 1 x h2, with h1 and h2 the Hamiltonians of the single
// ions, and every pair level is a product of one level a of ion 1 and one
// level b of ion 2, of energy e_a + e_b.  Levels of different (a, b) never
// couple, so they cross whatever their other symmetries; each (a, b) is a
// track of its own.  With the field along z each ion's four levels lie in
// two blocks of two, m = 3/2, -1/2 and m = 1/2, -3/2, coupled within a block
// by its rhombic term, so a level is named by its block and its rank there
// (the two levels of a block never meet while the rhombic term couples
// them: the field keeps them apart at D1 = 0), or by m where the ion has no
// rhombic term.  For equivalent ions (a, b) and (b, a) are degenerate at
// every D1; the states of the pair are then (|ab> +- |ba>) / sqrt(2), of
// exchange parity +-1.  So they are for ions whose rhombic terms are
// opposite: the levels of the two ions are the same (a turn by 90 degrees
// about z takes one ion's Hamiltonian into the other's), and the states are
// those of U = +-1 or +-i.
#pragma once

#include <array>

#include "hamiltonian/product_basis.h"
#include "states/product_vector.h"
#include "states/sweep_hamiltonian.h"

namespace vandrolik {

constexpr int ionLevelCount = 4;  // 2 S + 1 for S = 3/2

// One state of the pair: its components on the product states, at most
// eight non-zero, and its energy.
struct IonPairState {
    int count = 0;
    std::array<int, 8> index{};  // 0-based product state
    std::array<double, 8> coefficient{};
    double energy = 0;
    // The energies of the two ions' levels, e_a and e_b.
    std::array<double, 2> ionEnergy{};
};

class IonPairLevels {
public:
    // The single-ion Hamiltonians are the partial traces of the sweep's
    // (at J = 0 they make it up exactly: each ion's terms are traceless).
    IonPairLevels(const HamiltonianTerms& terms, double r1, double r2);

    // The sixteen states at D1, one per (a, b): index 4 a + b, and for
    // equivalent ions the symmetric state at a < b, the antisymmetric one at
    // a > b.
    const std::array<IonPairState, productStateCount>& at(double D1);

private:
    using IonMatrix = std::array<std::array<double, ionLevelCount>, ionLevelCount>;
    struct Ion {
        IonMatrix field{};
        IonMatrix perD1{};
        bool rhombic = false;
    };
    std::array<Ion, 2> ions_{};
    bool equivalent_ = false;  // r1 = r2: the ions are the same
    // r2 = -r1: the ions have the same levels, their rhombic axes turned by
    // 90 degrees, and the pair's states are those of U (symmetry_sector.h).
    bool opposite_ = false;
    ProductVector pairStates(const ProductVector& v, bool plus) const;
    std::array<IonPairState, productStateCount> states_{};
};

}  // namespace vandrolik
