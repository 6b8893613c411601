#include "hamiltonian/pairham.h"

#include <cmath>

#include "eigen/lanes.h"
#include "hamiltonian/pair_constants.h"
#include "hamiltonian/pairham_in_field.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

// The field is 0.1 T along z: Bx and By come out zero and the matrix real,
// but the transverse elements are still built at every call.
template <typename T>
void pairham(const PairParametersOf<T>& params, T* ar, T* ai) {
    const double Bx = std::sin(phi) * (std::sin(theta) * Bmag);
    const double By = std::cos(phi) * (std::sin(theta) * Bmag);
    const double Bz = std::cos(theta) * Bmag;
    const double muBBz = Bz * muB;
    pairhamInField(params, PairField{Bx, By, muBBz}, ar, ai);
}

template void pairham<double>(const PairParameters&, double*, double*);
template void pairham<Lanes>(const PairParametersOf<Lanes>&, Lanes*, Lanes*);

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
