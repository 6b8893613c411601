// The one entry to the solver for the sweep and every tool: batches of
// points of the pair Hamiltonian, solved right over the whole double range
// (solve/solve_points.h) at a lane width chosen once, the widest that the
// processor runs unless one is named.  Built once, without any width's
// instruction set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "hamiltonian/pair_field.h"
#include "hamiltonian/pair_parameters.h"
#include "solve/batch_entry.h"
#include "solve/lane_width_choice.h"
#include "solve/want.h"

namespace vandrolik {

class BatchSolver {
public:
    // width must be one of laneWidths that this processor runs
    // (std::invalid_argument otherwise).
    explicit BatchSolver(int width = laneWidthOfThisProcessor());
    ~BatchSolver();
    BatchSolver(const BatchSolver&) = delete;
    BatchSolver& operator=(const BatchSolver&) = delete;

    // Points per batch.
    int width() const { return entry_->width; }

    // Solves 1 .. width() points with the sweep's Hamiltonian (pairham: the
    // field of 0.1 T along z); matz != 0 gives the eigenvectors too.  The
    // results of the last solve stay until the next.
    void solve(std::span<const PairParameters> points, std::int32_t matz) {
        solve(points, wantOfMatz(matz));
    }
    void solve(std::span<const PairParameters> points, Want want);

    // The same with point k in the field fields[k] (as pairhamInField takes
    // it: Bx, By in tesla with g = 2 built in, muBBz in cm^-1), one field per
    // point; fields.size() must equal points.size().  Every step after the
    // build of the matrices is the sweep's, and each point's results have
    // the bits of the one-point solve of its own parameters and field.
    void solve(std::span<const PairParameters> points, std::span<const PairField> fields,
               std::int32_t matz) {
        solve(points, fields, wantOfMatz(matz));
    }
    void solve(std::span<const PairParameters> points, std::span<const PairField> fields,
               Want want);

    // The matrix that solve builds for point in field (pairhamInField, one
    // point): all 256 elements of ar (real parts) and ai (imaginary parts),
    // 16 x 16, column-major; the same bits at every width.
    void matrix(const PairParameters& point, const PairField& field, double* ar, double* ai) const {
        entry_->matrix(point, field, ar, ai);
    }

    // Level j (0-based, ascending) of point k, in cm^-1.
    double level(int k, std::size_t j) const { return view_.w[j * view_.stride + lane(k)]; }
    // The solver's ierr of point k: 0, or the level that did not converge.
    std::int32_t ierr(int k) const { return view_.ierr[lane(k)]; }

    // The eigenvectors of point k: component i (0-based, basis order) of
    // vector j at zr[(j * 16 + i) * stride], zi likewise.
    struct Vectors {
        const double* zr;
        const double* zi;
        std::size_t stride;
    };
    Vectors vectors(int k) const { return {view_.zr + lane(k), view_.zi + lane(k), view_.stride}; }

private:
    static std::size_t lane(int k) { return static_cast<std::size_t>(k); }
    void checkBatch(std::size_t points) const;

    const BatchEntry* entry_;
    void* arrays_;
    BatchView view_;
};

}  // namespace vandrolik
