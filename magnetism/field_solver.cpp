/*
 * Builds and diagonalises the points one by one, each into its own slot of the member buffers,
 * which the accessors read until the next solve.
 */
#include "magnetism/field_solver.h"

#include <array>

#include "eigen/ch.h"

namespace vandrolik {

FieldSolver::FieldSolver()
    : w_(std::size_t{8} * 16), zr_(std::size_t{8} * 256), zi_(std::size_t{8} * 256), ierr_(8) {}

void FieldSolver::solve(std::span<const PairParameters> points, std::span<const PairField> fields,
                        std::int32_t matz) {
    // Scratch reused by every point; pairhamInField rewrites ar and ai completely, so nothing
    // carries over.
    std::array<double, 256> ar{}, ai{};
    std::array<double, 16> e{}, e2{};
    std::array<double, 32> tau{};
    for (std::size_t k = 0; k < points.size(); ++k) {
        pairhamInField(points[k], fields[k], ar.data(), ai.data());
        ch(16, 16, ar.data(), ai.data(), &w_[k * 16], matz, &zr_[k * 256], &zi_[k * 256], e.data(),
           e2.data(), tau.data(), ierr_[k]);
    }
}

}  // namespace vandrolik
