// The levels of a pair in a field of any size and direction, with the moment
// of every level along the field.
//
// Input:   PairModel (J, D1, D2 in cm^-1; r1, r2 = E/D; g along x, y, z),
//          the field B as a vector in T
// Output:  energy  the sixteen levels in cm^-1, ascending, relative to the
//                  lowest (energy[0] == 0); ground is the lowest itself
//          moment  the moment of each level along the field in muB:
//                  -<k| dH/dB |k> / muB, dH/dB the derivative of the
//                  Hamiltonian along the field's direction (Hellmann-Feynman:
//                  -dE_k/dB); all zero for a field of 0
//          ierr    the solver's error code, 0 on success
//
// The Hamiltonian is the sweep's, built by hamiltonian/ with the field as a
// vector: its Zeeman term has g = 2, so the model's g enters through the
// field, whose component a the routine sees as g_a B_a / 2.  Its transverse
// elements use 0.40431 for muB sqrt(3)/2, which makes an isotropic pair
// anisotropic by about 8e-6 (chi_x / chi_z - 1 = -7.8e-6, M_x saturating at
// 5.99998 muB rather than 6).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "magnetism/pair_model.h"
#include "magnetism/zero_field_levels.h"

namespace vandrolik {

struct FieldLevels {
    std::array<double, pairStates> energy{};
    double ground = 0.0;
    std::array<double, pairStates> moment{};
    std::int32_t ierr = 0;
};

// Solves point i = (models[i], fields[i]) into out[i], with eigenvectors;
// models.size() is fields.size() or 1 (one model in every field), and
// out.size() is fields.size().  Batches and threads as solveZeroField: the
// calling thread only, each result the same bit for bit wherever it was
// solved.
void solveInField(std::span<const PairModel> models, std::span<const Vector3> fields,
                  std::span<FieldLevels> out);

}  // namespace vandrolik
