// The derivative of the pair Hamiltonian with respect to the field along a
// direction, dH/dB in cm^-1 per tesla, as a sparse complex matrix in the
// product basis: the Zeeman term that hamiltonian/ builds for a field of
// 1 T along the direction with every other parameter zero.  The Hamiltonian
// is linear in the field, so this is exact: H(B n) = H(0) + B dH/dB, and the
// moment operator along n is -dH/dB / muB (in muB).
#pragma once

#include <cstddef>
#include <vector>

#include "magnetism/pair_model.h"
#include "solve/batch_solver.h"

namespace vandrolik {

struct ZeemanOperator {
    struct Element {
        int r;  // 0-based row and column
        int c;
        double re;
        double im;
    };
    std::vector<Element> elements;  // every non-zero element, both triangles

    // out = (dH/dB) z for the vector z of 16 components, component i at
    // zr[i * stride] + i zi[i * stride].
    void apply(const double* zr, const double* zi, std::size_t stride, double* outRe,
               double* outIm) const;
};

// dH/dB along the unit vector n for the model's g-values, from the matrix
// that solver builds.
ZeemanOperator zeemanOperator(const BatchSolver& solver, const PairModel& model, const Vector3& n);

}  // namespace vandrolik
