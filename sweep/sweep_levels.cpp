#include "sweep/sweep_levels.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "eigen/lanes.h"
#include "hamiltonian/pairham.h"
#include "sweep/interruption.h"
#include "sweep/report_failure.h"
#include "sweep/solve_points.h"
#include "sweep/sweep_points.h"
#include "tables/write_table_record.h"

namespace vandrolik {

namespace {

constexpr std::int32_t order = 16;
constexpr auto levels = static_cast<std::size_t>(order);
constexpr std::size_t elements = levels * levels;

// The solver's arrays for laneCount sweep points at once, point k of a batch
// in lane k, created once for the run and reused at every batch.
struct SweepArrays {
    std::array<Lanes, elements> ar, ai;
    std::array<Lanes, levels> w;
    std::array<Lanes, elements> zr{}, zi{};  // zeros until the first vectors
    std::array<Lanes, levels> worke, worke2;
    std::array<Lanes, 2 * levels> worktau;
    LaneErrors ierr{};
};

void check(RunOutputs& outputs, const TableChannel& table, int error) {
    if (error != 0) reportSystemFailure(outputs, table.statement(), error);
}

// The eigenvector records " D1  w(j)  Re z(i,j)  Im z(i,j)" CR LF, level by
// level: the sixteen records of level j are assembled together (D1 and w(j)
// copied, the components rendered in place, a column at a time) and then
// appended one by one, so the table's buffer is written out at the same
// records as when each record was rendered on its own.
constexpr std::size_t vectorRecordSize = recordSize<3>;
constexpr std::size_t levelFieldAt = 1 + expFieldWidth + 2;
constexpr std::size_t realPartAt = levelFieldAt + expFieldWidth + 2;
constexpr std::size_t imaginaryPartAt = realPartAt + expFieldWidth + 2;

// The eigenvectors of the point in lane k: for each level j (ascending) its
// sixteen components in basis order.  Vectors of a point where the solver did
// not converge are not eigenvectors, and are shown as NaN.
void writeVectorRecords(RunOutputs& outputs, const ExpField& d1,
                        const std::array<ExpField, levels>& levelFields, const SweepArrays& a,
                        int k) {
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    const bool valid = a.ierr[static_cast<std::size_t>(k)] == 0;

    std::array<char, vectorRecordSize> blank{};
    blank.fill(' ');
    std::memcpy(&blank[1], d1.data(), expFieldWidth);
    blank[vectorRecordSize - 2] = '\r';
    blank[vectorRecordSize - 1] = '\n';

    std::array<char, levels * vectorRecordSize> records;
    std::array<double, levels> re, im;
    for (std::size_t j = 0; j < levels; ++j) {
        std::memcpy(&blank[levelFieldAt], levelFields[j].data(), expFieldWidth);
        for (std::size_t i = 0; i < levels; ++i) {
            std::memcpy(&records[i * vectorRecordSize], blank.data(), vectorRecordSize);
            re[i] = valid ? a.zr[(j * levels) + i][k] : notANumber;
            im[i] = valid ? a.zi[(j * levels) + i][k] : notANumber;
        }
        formatExpFields(re, &records[realPartAt], vectorRecordSize);
        formatExpFields(im, &records[imaginaryPartAt], vectorRecordSize);
        for (std::size_t i = 0; i < levels; ++i) {
            check(outputs, outputs.vectors,
                  writeAssembledRecord<vectorRecordSize>(outputs.vectors,
                                                         &records[i * vectorRecordSize]));
        }
    }
}

// The records of the point in lane k, in the order of the one-point sweep.
// The sixteen levels are rendered once, for the level table and for the
// eigenvector table.
void writePointRecords(RunOutputs& outputs, const SweepSettings& settings, double D1,
                       const SweepArrays& a, int k) {
    const ExpField d1 = expField(D1);
    std::array<ExpField, levels> levelFields;
    for (std::size_t j = 0; j < levels; ++j) levelFields[j] = expField(a.w[j][k]);
    for (const ExpField& level : levelFields) {
        check(outputs, outputs.levels, writeRecord(outputs.levels, d1, level));
    }
    check(outputs, outputs.gaps, writeTableRecord(outputs.gaps, d1, a.w[2][k] - a.w[0][k]));
    if (settings.matz != 0) writeVectorRecords(outputs, d1, levelFields, a, k);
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
    SweepArrays a;  // one set for the whole sweep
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
            writePointRecords(outputs, settings, D1[static_cast<std::size_t>(k)], a, k);
            // A stop signal ends the sweep here, with the point complete in every table.
            interrupted = interruptingSignal() != 0;
            if (interrupted || pointIndex == maxSweepPoints) break;
            outputs.progress.atPoint(pointIndex, D1[static_cast<std::size_t>(k)]);
        }
        if (interrupted || points < laneCount || first > maxSweepPoints - laneCount) break;
    }
    outputs.progress.end();
}

}  // namespace vandrolik
