/*
 * Picks the function table of one lane width and passes each batch to it, after checking the sizes
 * that the table's functions take on trust. The arrays live as long as the object, and each solve
 * reuses them.
 */
#include "solve/batch_solver.h"

#include <stdexcept>
#include <string>

namespace vandrolik {

namespace {

const BatchEntry& entryOfWidth(int width) {
    // The processor is asked first: with AVX2 but no AVX-512, width 16 throws although its table
    // exists.
    if (runsLaneWidth(processorFeatures(), width)) {
        for (const BatchEntry* entry :
             {&lanes2::batchEntry, &lanes4::batchEntry, &lanes8::batchEntry, &lanes16::batchEntry})
            if (entry->width == width) return *entry;
    }
    throw std::invalid_argument("no solver of " + std::to_string(width)
                                + " lanes runs on this processor");
}

}  // namespace

// The members are initialized in declaration order, which this chain needs: entry, then its
// arrays, then the view into them.
BatchSolver::BatchSolver(int width)
    : entry_(&entryOfWidth(width)), arrays_(entry_->create()), view_(entry_->view(arrays_)) {}

BatchSolver::~BatchSolver() { entry_->destroy(arrays_); }

void BatchSolver::solve(std::span<const PairParameters> points, Want want) {
    checkBatch(points.size());
    entry_->solve(arrays_, points.data(), points.size(), want);
}

void BatchSolver::solve(std::span<const PairParameters> points, std::span<const PairField> fields,
                        Want want) {
    checkBatch(points.size());
    if (fields.size() != points.size())
        throw std::invalid_argument("a batch needs one field per point");
    entry_->solveInFields(arrays_, points.data(), fields.data(), points.size(), want);
}

void BatchSolver::checkBatch(std::size_t points) const {
    // Zero must be refused because unused lanes repeat item count - 1, which would wrap around.
    if (points == 0 || points > static_cast<std::size_t>(width()))
        throw std::invalid_argument("a batch holds 1 to " + std::to_string(width()) + " points");
}

}  // namespace vandrolik
