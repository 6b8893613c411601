// The solving layer at each lane width, as the code built once sees it: a
// table of functions per width, compiled in that width's own translation
// unit with its instruction set (solve/batch_at_width.cpp), so that the
// caller never compiles a line of a width's code itself.  BatchSolver
// (solve/batch_solver.h) is the one user; everything else goes through it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hamiltonian/pair_field.h"
#include "hamiltonian/pair_parameters.h"
#include "solve/want.h"

namespace vandrolik {

// Where the results of a batch lie in the width's own arrays, lane k being
// point k: level j (0-based, ascending) at w[j * stride + k], component i
// (0-based, basis order) of vector j at zr[(j * 16 + i) * stride + k] and
// zi likewise, the solver's ierr at ierr[k].
struct BatchView {
    const double* w;
    const double* zr;
    const double* zi;
    const std::int32_t* ierr;
    std::size_t stride;
};

struct BatchEntry {
    int width;               // points per batch
    void* (*create)();       // the solver's arrays of one batch
    void (*destroy)(void*);  // and their release
    // Solves count points (1 .. width) with the sweep's Hamiltonian; the
    // lanes beyond count repeat the last point.  (Plain pointers and a
    // count: a library type shared with the code built once would be
    // compiled with this width's instruction set here.)
    void (*solve)(void* arrays, const PairParameters* points, std::size_t count, Want want);
    // The same with point k in the field fields[k] (pairhamInField).
    void (*solveInFields)(void* arrays, const PairParameters* points, const PairField* fields,
                          std::size_t count, Want want);
    BatchView (*view)(const void* arrays);
    // The matrix of one point in the field (pairhamInField): ar and ai,
    // 16 x 16, column-major.
    void (*matrix)(const PairParameters& point, const PairField& field, double* ar, double* ai);
};

// One entry per lane width of cmake/lane_widths.cmake, each in the width's
// namespace.
inline namespace lanes2 {
extern const BatchEntry batchEntry;
}
inline namespace lanes4 {
extern const BatchEntry batchEntry;
}
inline namespace lanes8 {
extern const BatchEntry batchEntry;
}
inline namespace lanes16 {
extern const BatchEntry batchEntry;
}

}  // namespace vandrolik
