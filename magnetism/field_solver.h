// The levels and eigenvectors of up to width() points at once, each with a
// field of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hamiltonian/pairham_in_field.h"

namespace vandrolik {

class FieldSolver {
public:
    FieldSolver();
    int width() const { return width_; }
    // Points k = 0 .. points.size() - 1 with the field fields[k].
    void solve(std::span<const PairParameters> points, std::span<const PairField> fields,
               std::int32_t matz);
    double level(int k, std::size_t j) const { return w_[index(k) * 16 + j]; }
    std::int32_t ierr(int k) const { return ierr_[index(k)]; }
    struct Vectors {
        const double* zr;
        const double* zi;
        std::size_t stride;
    };
    Vectors vectors(int k) const { return {&zr_[index(k) * 256], &zi_[index(k) * 256], 1}; }

private:
    static std::size_t index(int k) { return static_cast<std::size_t>(k); }
    int width_ = 8;
    std::vector<double> w_, zr_, zi_;
    std::vector<std::int32_t> ierr_;
};

}  // namespace vandrolik
