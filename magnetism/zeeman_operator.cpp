/*
 * Gets dH/dB by having the solver build its ordinary matrix with only the field term left, keeps
 * the non-zero elements, and applies them to a vector as a sparse product.
 */
#include "magnetism/zeeman_operator.h"

#include <array>

#include "magnetism/model_hamiltonian.h"

namespace vandrolik {

ZeemanOperator zeemanOperator(const BatchSolver& solver, const PairModel& model, const Vector3& n) {
    PairModel field = model;
    // Without this the matrix would also hold the field-free terms, which are no part of the
    // derivative.
    field.J = field.D1 = field.D2 = 0.0;
    std::array<double, 256> ar{}, ai{};
    solver.matrix(pairParametersOf(field), pairFieldOf(model, n), ar.data(), ai.data());
    ZeemanOperator op;
    for (std::size_t c = 0; c < 16; ++c) {
        for (std::size_t r = 0; r < 16; ++r) {
            // The matrix is column-major: row 2, column 1 is at index 18.
            const double re = ar[r + 16 * c];
            const double im = ai[r + 16 * c];
            if (re != 0.0 || im != 0.0) {
                op.elements.push_back({static_cast<int>(r), static_cast<int>(c), re, im});
            }
        }
    }
    return op;
}

void ZeemanOperator::apply(const double* zr, const double* zi, std::size_t stride, double* outRe,
                           double* outIm) const {
    // The output is cleared before z is read, so outRe and outIm must not overlap zr or zi.
    for (int i = 0; i < 16; ++i) outRe[i] = outIm[i] = 0.0;
    for (const Element& e : elements) {
        const double xr = zr[static_cast<std::size_t>(e.c) * stride];
        const double xi = zi[static_cast<std::size_t>(e.c) * stride];
        outRe[e.r] += e.re * xr - e.im * xi;
        outIm[e.r] += e.re * xi + e.im * xr;
    }
}

}  // namespace vandrolik
