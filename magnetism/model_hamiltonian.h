// What the Hamiltonian's routine takes for a pair model: the sweep's five
// parameters and the field components as it sees them.
#pragma once

#include "hamiltonian/pair_field.h"
#include "hamiltonian/pair_parameters.h"
#include "magnetism/pair_model.h"

namespace vandrolik {

// J, D1, E1 = D1 r1, D2, E2 = D2 r2, the products as the sweep forms them.
PairParameters pairParametersOf(const PairModel& model);

// The field B (tesla, a vector) as the routine sees it: its Zeeman term has
// g = 2 built in, so component a enters as g_a B_a / 2, and the diagonal
// takes muB times the z component.
PairField pairFieldOf(const PairModel& model, const Vector3& B);

}  // namespace vandrolik
