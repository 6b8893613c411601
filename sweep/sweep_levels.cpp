#include "sweep/sweep_levels.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "eigen/lanes.h"
#include "hamiltonian/pairham.h"
#include "sweep/interruption.h"
#include "sweep/solve_points.h"
#include "sweep/solver_arrays.h"
#include "sweep/sweep_points.h"
#include "sweep/write_point_records.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

namespace {

constexpr std::size_t levels = pairLevels;

// The solver's arrays for laneCount sweep points at once, created once for
// the run and reused at every batch.
using SweepArrays = SolverArrays<Lanes>;

// The results of the point in lane k for its records: the levels taken out
// of the batch, the vectors left in it (lane k of element i is double
// i * laneCount + k of the array).
void takePoint(const SweepArrays& a, int k, double D1, PointResults& point) {
    static_assert(sizeof(Lanes) == laneCount * sizeof(double));
    point.D1 = D1;
    for (std::size_t j = 0; j < levels; ++j) point.w[j] = lane(a.w[j], k);
    point.converged = a.ierr[static_cast<std::size_t>(k)] == 0;
    point.zr = reinterpret_cast<const double*>(a.zr.data()) + k;
    point.zi = reinterpret_cast<const double*>(a.zi.data()) + k;
    point.stride = laneCount;
}

}  // namespace

// laneCount points at a time, in point order: the points of a batch are
// built and solved together, one per lane, and their records then written
// point by point, so the tables receive what the one-point sweep writes, in
// the same order, and a table that fails at a point has nothing of a later
// point.  Each point's D1 comes from its own counter and is tested against
// D1max on its own; the batch ends at the first point above D1max (or after
// point maxSweepPoints), which is never built.  The lanes of the last batch
// beyond its last point repeat that point and write nothing.
void sweepLevels(RunOutputs& outputs, const SweepSettings& settings) {
    SweepArrays a;       // one set for the whole sweep
    PointResults point;  // and one point's results
    outputs.progress.start(settings);
    std::array<double, laneCount> D1{};
    bool interrupted = false;
    for (std::int32_t first = 1;; first += laneCount) {
        // The points of this batch: first .. first + points - 1.  The sweep
        // was accepted only if point maxSweepPoints + 1 lies above D1max, so
        // the counter never needs to pass maxSweepPoints; the bound is
        // written so that first + k never overflows.
        int points = 0;
        while (points < laneCount && points <= maxSweepPoints - first) {
            const double x = sweepPointD1(settings, first + points);
            if (x > settings.D1max) break;
            D1[static_cast<std::size_t>(points++)] = x;
        }
        if (points == 0) break;

        PairParametersOf<Lanes> params;
        for (int k = 0; k < laneCount; ++k) {
            const double x = D1[static_cast<std::size_t>(k < points ? k : points - 1)];
            lane(params.J, k) = settings.J;
            lane(params.D1, k) = x;
            lane(params.E1, k) = x * settings.ratioE1D1;
            lane(params.D2, k) = x;  // D2 = D1 at every point
            lane(params.E2, k) = x * settings.ratioE2D2;
        }
        solvePoints(params, settings.matz, a.ar.data(), a.ai.data(), a.w.data(), a.zr.data(),
                    a.zi.data(), a.worke.data(), a.worke2.data(), a.worktau.data(), a.ierr);

        for (int k = 0; k < points; ++k) {
            const std::int32_t pointIndex = first + k;
            takePoint(a, k, D1[static_cast<std::size_t>(k)], point);
            writePointRecords(outputs, settings, point);
            // A stop signal ends the sweep here, with the point complete in every table.
            interrupted = interruptingSignal() != 0;
            if (interrupted || pointIndex == maxSweepPoints) break;
            outputs.progress.atPoint(pointIndex, D1[static_cast<std::size_t>(k)]);
        }
        if (interrupted || points < laneCount || first > maxSweepPoints - laneCount) break;
    }
    outputs.progress.end();
}

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
