#include "sweep/sweep_levels.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>

#include "hamiltonian/pair_parameters.h"
#include "solve/batch_solver.h"
#include "sweep/interruption.h"
#include "sweep/sweep_points.h"
#include "sweep/write_point_records.h"

namespace vandrolik {

namespace {

// The most points a batch of any lane width holds.
constexpr int widestBatch = 16;

// The results of point k of the batch just solved, for its records: the
// levels taken out of the batch, the vectors left in it.
void takePoint(const BatchSolver& solver, int k, double D1, PointResults& point) {
    point.D1 = D1;
    for (std::size_t j = 0; j < PointResults::levels; ++j) point.w[j] = solver.level(k, j);
    point.converged = solver.ierr(k) == 0;
    const BatchSolver::Vectors z = solver.vectors(k);
    point.zr = z.zr;
    point.zi = z.zi;
    point.stride = z.stride;
}

}  // namespace

// A batch of points at a time, in point order: the points of a batch are
// built and solved together, one per lane, and their records then written
// point by point, so the tables receive what the one-point sweep writes, in
// the same order, and a table that fails at a point has nothing of a later
// point.  Each point's D1 comes from its own counter and is tested against
// D1max on its own; the batch ends at the first point above D1max (or after
// point maxSweepPoints), which is never built.
std::optional<RunFailure> sweepLevels(RunOutputs& outputs, const SweepSettings& settings,
                                      int laneWidth) {
    // One set of arrays for the whole sweep.  Without memory for them no
    // point has levels, and the run fails at the first record.
    std::unique_ptr<BatchSolver> arrays;
    try {
        arrays = std::make_unique<BatchSolver>(laneWidth);
    } catch (const std::bad_alloc&) {
        return outputFailure(statement::levelRecord, systemError(ENOMEM));
    }
    BatchSolver& solver = *arrays;
    const int batch = solver.width();
    PointResults point;  // and one point's results
    outputs.progress.start(settings);
    std::array<PairParameters, widestBatch> params{};
    bool interrupted = false;
    for (std::int32_t first = 1;; first += batch) {
        // The points of this batch: first .. first + points - 1.  The sweep
        // was accepted only if point maxSweepPoints + 1 lies above D1max, so
        // the counter never needs to pass maxSweepPoints; the bound is
        // written so that first + k never overflows.
        int points = 0;
        while (points < batch && points <= maxSweepPoints - first) {
            const double x = sweepPointD1(settings, first + points);
            if (x > settings.D1max) break;
            // D2 = D1 at every point.
            params[static_cast<std::size_t>(points++)] = {settings.J, x, x * settings.ratioE1D1, x,
                                                          x * settings.ratioE2D2};
        }
        if (points == 0) break;
        solver.solve(std::span(params.data(), static_cast<std::size_t>(points)), settings.matz);

        for (int k = 0; k < points; ++k) {
            const std::int32_t pointIndex = first + k;
            const double D1 = params[static_cast<std::size_t>(k)].D1;
            takePoint(solver, k, D1, point);
            if (auto failure = writePointRecords(outputs, settings, point)) {
                outputs.progress.erase();
                return failure;
            }
            // A stop signal ends the sweep here, with the point complete in every table.
            interrupted = interruptingSignal() != 0;
            if (interrupted || pointIndex == maxSweepPoints) break;
            outputs.progress.atPoint(pointIndex, D1);
        }
        if (interrupted || points < batch || first > maxSweepPoints - batch) break;
    }
    outputs.progress.end();
    return std::nullopt;
}

}  // namespace vandrolik
