// The solver's arrays for one batch of sweep points (or one point), point k
// of a batch in lane k, and the one call of the solver on them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "eigen/ch.h"
#include "eigen/lanes.h"
#include "hamiltonian/product_basis.h"
#include "solve/want.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// The order of the pair's matrices, as the routines take it.
constexpr std::int32_t pairOrder = productStateCount;
constexpr auto pairLevels = static_cast<std::size_t>(pairOrder);
constexpr std::size_t pairElements = pairLevels * pairLevels;

// At two lanes and more an array of 256 elements fills a whole number of
// 4 KiB, so that with the arrays one after another ar(i, j), ai(i, j),
// zr(i, j) and zi(i, j) would share their address bits below 4 KiB: the
// processor then takes a load of one for a load of a store just made to
// another and waits for the store (4K aliasing).  A spacer after each keeps
// them, and the work arrays behind zi, apart.
inline constexpr std::size_t aliasingSpacer = 512;

// The matrix (lower triangle and diagonal of ar, ai, column-major, row
// dimension 16), the levels w, the eigenvectors zr, zi (vector j in column
// j), the solver's work space and its ierr, as ch takes them.
template <typename T>
struct SolverArrays {
    std::array<T, pairElements> ar;
    std::array<char, aliasingSpacer> spacer1;
    std::array<T, pairElements> ai;
    std::array<char, aliasingSpacer> spacer2;
    std::array<T, pairElements> zr{};  // zeros until the first vectors
    std::array<char, aliasingSpacer> spacer3;
    std::array<T, pairElements> zi{};
    std::array<char, aliasingSpacer> spacer4;
    std::array<T, pairLevels> w, worke, worke2;
    std::array<T, 2 * pairLevels> worktau;
    ErrorsOf<T> ierr{};
};

// Solves the matrix in a.ar, a.ai with ch: the levels into a.w, with
// Want::levelsAndVectors the eigenvectors into a.zr, a.zi, and ierr into
// a.ierr.  ar and ai are overwritten, as ch overwrites them.
template <typename T>
inline void solve(SolverArrays<T>& a, Want want) {
    ch(pairOrder, pairOrder, a.ar.data(), a.ai.data(), a.w.data(), matzOf(want), a.zr.data(),
       a.zi.data(), a.worke.data(), a.worke2.data(), a.worktau.data(), a.ierr);
}

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
