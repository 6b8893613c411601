// The eigenstates of the total spin S^2 within a span of states of the
// pair: what is left of S^2 once the symmetries of a degenerate group have
// been taken out.  S^2 need not leave the span alone; what is diagonalised
// is its part within it, P S^2 P for the projector P on the span.
#pragma once

#include <span>

#include "states/complex_vector.h"

namespace vandrolik {

// basis holds orthonormal vectors in the product basis; they are replaced by
// orthonormal vectors of the same span on which P S^2 P is diagonal, in
// ascending order of <S^2>.  Where P S^2 P is a multiple of 1 on part of the
// span, that part keeps the vectors given.
void spinEigenstatesInSpan(std::span<ComplexVector> basis);

}  // namespace vandrolik
