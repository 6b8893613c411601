// The full argument set of one call of the solver entry, every array
// guard-filled beyond what the matrix supplies, so that a test can check what
// the call wrote and what it left alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "eigen/ch.h"
#include "support/hermitian_test_matrices.h"

namespace vandrolik::test {

struct ChCall {
    TestHermitian a;
    // One position more than the order, so a write past n shows.
    std::vector<double> w, worke, worke2, worktau;
    std::vector<double> zr, zi;
    std::int32_t ierr = -7;

    explicit ChCall(TestHermitian matrix)
        : a(std::move(matrix)),
          w(guardedArray(size(1) + 1)),
          worke(guardedArray(size(1) + 1)),
          worke2(guardedArray(size(1) + 1)),
          worktau(guardedArray(2 * size(1) + 2)),
          zr(guardedArray(a.ar.size())),
          zi(guardedArray(a.ar.size())) {}

    std::size_t size(std::size_t perElement) const {
        return perElement * static_cast<std::size_t>(a.n > 0 ? a.n : 0);
    }

    void run(std::int32_t matz) {
        ch(a.nm, a.n, a.ar.data(), a.ai.data(), w.data(), matz, zr.data(), zi.data(), worke.data(),
           worke2.data(), worktau.data(), ierr);
    }

    double wAt(std::int32_t i) const { return w[static_cast<std::size_t>(i - 1)]; }
    double eAt(std::int32_t i) const { return worke[static_cast<std::size_t>(i - 1)]; }
    double e2At(std::int32_t i) const { return worke2[static_cast<std::size_t>(i - 1)]; }
    double tauAt(std::int32_t k, std::int32_t j) const {
        return worktau[2 * static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(k - 1)];
    }

    // Nothing beyond position n of the vectors, 2n of tau, was written.
    bool tailsIntact() const {
        return guardedFrom(w, size(1)) && guardedFrom(worke, size(1))
               && guardedFrom(worke2, size(1)) && guardedFrom(worktau, size(2));
    }
};

}  // namespace vandrolik::test
