// The bookkeeping that the two QL iterations share, for one matrix or a
// batch: where the matrix splits, the count of iterations with its limit,
// and an element at each lane's own index.
#pragma once

#include <cstdint>

#include "eigen/column_major.h"
#include "eigen/lanes.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// The splitting point for eigenvalue l: the first m among l..n - 1 where
// negligible(m) holds, in each lane, and n where none does.  The bound keeps
// the search inside the arrays when a NaN lets no element qualify.
// (l and n as the iteration names them.)
template <typename T, typename Negligible>
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
IndexOf<T> splittingPoint(std::int32_t l, std::int32_t n, const Negligible& negligible) {
    IndexOf<T> m = splatIndex<T>(n);
    MaskOf<T> searching = allLanes<T>();
    for (std::int32_t k = l; k < n && any(searching); ++k) {
        const MaskOf<T> found = both(searching, negligible(k));
        m = select(found, splatIndex<T>(k), m);
        searching = butNot(searching, found);
    }
    return m;
}

// Before an iteration on eigenvalue l: a lane that has spent its 30
// iterations fails, with ierr = l, and leaves the iterating and the alive
// lanes for good (its arrays stay as they are); the others count one more.
// (The iteration's own state, in the order of its step.)
// NOLINTBEGIN(bugprone-easily-swappable-parameters)
template <typename T>
void countIteration(std::int32_t l, IndexOf<T>& j, MaskOf<T>& iterating, MaskOf<T>& alive,
                    ErrorsOf<T>& ierr) {
    // NOLINTEND(bugprone-easily-swappable-parameters)
    const MaskOf<T> limit = both(iterating, j == 30);
    if (any(limit)) {
        setErrorsWhere(ierr, limit, l);
        alive = butNot(alive, limit);
        iterating = butNot(iterating, limit);
    }
    j = select(iterating, j + 1, j);
}

// Element m of v in every lane of mask, each at its own m, which lies in
// first..last there; 0 elsewhere.  Chosen a whole register at a time: put
// lane by lane, the value would be read back from narrower stores, which
// the processor cannot forward.
template <typename T>
T atOwnIndex(const OneBased<T>& v, IndexOf<T> m, MaskOf<T> mask, std::int32_t first,
             std::int32_t last) {
    T x = splat<T>(0.0);
    for (std::int32_t k = first; k <= last; ++k) {
        x = select(both(mask, m == splatIndex<T>(k)), v(k), x);
    }
    return x;
}

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
