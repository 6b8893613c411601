// The levels of pairs in zero field and the matrix elements of their moment
// between them: all that the zero-field (linear-response) susceptibility
// needs, solved for many parameter sets at a time.
//
// Input:   PairModel (J, D1, D2 in cm^-1; r1, r2 = E/D; g along x, y, z)
// Output:  energy   the sixteen levels, cm^-1, ascending, relative to the
//                   lowest (energy[0] == 0); ground is the lowest itself
//          moment2  |<n| m_a |k>|^2 in muB^2 for a = x, y, z and levels n, k
//                   (0-based, ascending), where m_a is the moment along a:
//                   the Hamiltonian's Zeeman term for a field of 1 T along a,
//                   divided by muB = 0.46686 cm^-1/T, so g_a (S1a + S2a) with
//                   the model's own constants (0.40431 standing for
//                   muB sqrt(3)/2 in the transverse elements)
//          ierr     the solver's error code, 0 on success
//
// moment2 is proportional to g_a^2 (the levels do not depend on g in zero
// field): a caller that varies g alone may scale it instead of solving again.
// Within a degenerate level the vectors are any orthonormal basis of it;
// moment2 summed over such a level's members is the same for every basis,
// and that is all the thermal sums use.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "hamiltonian/product_basis.h"
#include "magnetism/pair_model.h"

namespace vandrolik {

// The sixteen product states of the pair, one level each.
inline constexpr int pairStates = productStateCount;

struct ZeroFieldLevels {
    std::array<double, pairStates> energy{};
    double ground = 0.0;
    // moment2[a][16 n + k], a = 0, 1, 2 for x, y, z.
    std::array<std::array<double, pairStates * pairStates>, 3> moment2{};
    std::int32_t ierr = 0;
};

// Solves the pair in zero field, with eigenvectors, for every model:
// out[i] from models[i]; out.size() must equal models.size().  The models are
// solved in batches of the solver's lane width on the calling thread (each
// thread keeps a solver of its own, so calls from several threads at once
// are safe).  Each result is the same bit for bit whatever the batch, the
// lane or the thread it was solved in.
void solveZeroField(std::span<const PairModel> models, std::span<ZeroFieldLevels> out);

}  // namespace vandrolik
