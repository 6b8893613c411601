#include "magnetism/model_hamiltonian.h"

#include "magnetism/magnetism_constants.h"

namespace vandrolik {

PairParameters pairParametersOf(const PairModel& model) {
    return {model.J, model.D1, model.D1 * model.r1, model.D2, model.D2 * model.r2};
}

PairField pairFieldOf(const PairModel& model, const Vector3& B) {
    // Halving is exact, so g = 2 gives the field's own bits.
    const double Bx = (model.g.x * B.x) * 0.5;
    const double By = (model.g.y * B.y) * 0.5;
    const double Bz = (model.g.z * B.z) * 0.5;
    return {Bx, By, Bz * bohrMagnetonInWavenumbers};
}

}  // namespace vandrolik
