#include "sweep/sweep_levels.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "eigen/ch.h"
#include "hamiltonian/pairham.h"
#include "sweep/interruption.h"
#include "sweep/report_failure.h"
#include "sweep/sweep_points.h"
#include "tables/write_table_record.h"

namespace vandrolik {

namespace {

constexpr std::int32_t order = 16;

// The solver's arrays, created once for the run and reused at every point.
struct SweepArrays {
    std::array<double, order * order> ar, ai;
    std::array<double, order> w;
    std::array<double, order * order> zr{}, zi{};  // zeros until the first vectors
    std::array<double, order> worke, worke2;
    std::array<double, 2 * order> worktau;
    std::int32_t ierr = 0;
};

void check(RunOutputs& outputs, const TableChannel& table, int error) {
    if (error != 0) reportSystemFailure(outputs, table.statement(), error);
}

// The eigenvectors of one point: for each level j (ascending) its sixteen
// components in basis order.  Vectors of a point where the solver did not
// converge are not eigenvectors, and are shown as NaN.
void writeVectorRecords(RunOutputs& outputs, const ExpField& d1, const SweepArrays& a) {
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    const bool valid = a.ierr == 0;
    for (std::int32_t j = 0; j < order; ++j) {
        const ExpField level = expField(a.w[j]);
        for (std::int32_t k = 0; k < order; ++k) {
            const std::size_t at = static_cast<std::size_t>(j) * order + k;
            check(outputs, outputs.vectors,
                  writeRecord(outputs.vectors, d1, level, valid ? a.zr[at] : notANumber,
                              valid ? a.zi[at] : notANumber));
        }
    }
}

}  // namespace

void sweepLevels(RunOutputs& outputs, const SweepSettings& settings) {
    SweepArrays a;  // one set for the whole sweep
    outputs.progress.start(settings);
    for (std::int32_t pointIndex = 1;; ++pointIndex) {
        const double D1 = sweepPointD1(settings, pointIndex);
        const double D2 = D1;
        const PairParameters params{settings.J, D1, D1 * settings.ratioE1D1, D2,
                                    D2 * settings.ratioE2D2};
        if (D1 > settings.D1max) break;

        pairham(params, a.ar.data(), a.ai.data());
        ch(order, order, a.ar.data(), a.ai.data(), a.w.data(), settings.matz, a.zr.data(),
           a.zi.data(), a.worke.data(), a.worke2.data(), a.worktau.data(), a.ierr);

        const ExpField d1 = expField(D1);
        for (double level : a.w) {
            check(outputs, outputs.levels, writeTableRecord(outputs.levels, d1, level));
        }
        check(outputs, outputs.gaps, writeTableRecord(outputs.gaps, d1, a.w[2] - a.w[0]));
        if (settings.matz != 0) writeVectorRecords(outputs, d1, a);
        // A stop signal ends the sweep here, with the point complete in every table.
        if (interruptingSignal() != 0) break;

        // The sweep was accepted only if point maxSweepPoints + 1 lies above
        // D1max, so the counter never needs to pass maxSweepPoints.
        if (pointIndex == maxSweepPoints) break;
        outputs.progress.atPoint(pointIndex, D1);
    }
    outputs.progress.end();
}

}  // namespace vandrolik
