#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "hamiltonian/product_basis.h"
#include "sweep/run_failure.h"
#include "sweep/run_outputs.h"
#include "sweep/sweep_settings.h"

namespace vandrolik {

// The results of one sweep point as the solver left them in its lane of a
// batch: the sixteen levels in ascending order and, with eigenvectors, vector
// j in column j of zr (real parts) and zi (imaginary parts), component k at
// zr[((j - 1)*16 + (k - 1)) * stride].  zr and zi point into the batch's own
// arrays (stride: the lanes of an element), so that the components are read
// where the solver left them.
struct PointResults {
    static constexpr auto levels = static_cast<std::size_t>(productStateCount);
    double D1 = 0;
    std::array<double, levels> w{};
    const double* zr = nullptr;
    const double* zi = nullptr;
    std::size_t stride = 1;
    bool converged = true;  // the solver's ierr was 0
};

// Appends the point's records in the order of the one-point sweep: sixteen
// level records to "fort.10", the gap w(3) - w(1) to "fort.20" and, when
// eigenvectors are asked for, the 256 vector records to "fort.30" (level j
// ascending, component k in basis order within it; NaN components where the
// solver did not converge).  Returns the failure of a table that cannot be
// written, at which the point's records stop.
[[nodiscard]] std::optional<RunFailure> writePointRecords(RunOutputs& outputs,
                                                          const SweepSettings& settings,
                                                          const PointResults& point);

}  // namespace vandrolik
