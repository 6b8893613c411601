// One vector in the product basis |m1, m2>: the real or the imaginary parts
// of its sixteen components, in the order of hamiltonian/product_basis.h.
#pragma once

#include <array>

#include "hamiltonian/product_basis.h"

namespace vandrolik {

using ProductVector = std::array<double, productStateCount>;

}  // namespace vandrolik
