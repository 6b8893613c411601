/*
 * Solves the pair in given fields, a batch at a time with one field per solver lane, and gives
 * each level's energy above the ground level and its moment along the field. The moment is the
 * expectation value of -dH/dB in the level's eigenvector, so no second solve at a nearby field is
 * needed.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "magnetism/field_levels.h"
#include "magnetism/magnetism_constants.h"
#include "magnetism/model_hamiltonian.h"
#include "magnetism/zeeman_operator.h"
#include "solve/batch_solver.h"

namespace vandrolik {

// A single model serves all fields; otherwise models[i] goes with fields[i]. out needs an element
// for each field.
void solveInField(std::span<const PairModel> models, std::span<const Vector3> fields,
                  std::span<FieldLevels> out) {
    // One solver per thread, kept between calls, so that concurrent callers do not share its
    // state.
    thread_local BatchSolver solver;
    const auto width = static_cast<std::size_t>(solver.width());
    std::vector<PairParameters> points(width);
    std::vector<PairField> seen(width);
    const auto modelOf = [&models](std::size_t i) -> const PairModel& {
        return models.size() == 1 ? models[0] : models[i];
    };

    for (std::size_t begin = 0; begin < fields.size(); begin += width) {
        const std::size_t count = std::min(width, fields.size() - begin);
        for (std::size_t k = 0; k < count; ++k) {
            points[k] = pairParametersOf(modelOf(begin + k));
            seen[k] = pairFieldOf(modelOf(begin + k), fields[begin + k]);
        }
        // The last batch may be short: 20 fields at a width of 8 run as 8, 8 and 4.
        solver.solve(std::span(points).first(count), std::span(seen).first(count), 1);
        for (std::size_t k = 0; k < count; ++k) {
            const Vector3& B = fields[begin + k];
            FieldLevels& result = out[begin + k];
            const int lane = static_cast<int>(k);
            result.ierr = solver.ierr(lane);
            result.ground = solver.level(lane, 0);
            for (std::size_t j = 0; j < pairStates; ++j) {
                result.energy[j] = solver.level(lane, j) - result.ground;
            }
            const double size = std::sqrt((B.x * B.x + B.y * B.y) + B.z * B.z);
            // A zero field has no direction, and dividing by its length would give NaN.
            if (size == 0.0) {
                result.moment.fill(0.0);
                continue;
            }
            // -<k| dH/dB |k> / muB along the field's direction.
            const ZeemanOperator dHdB =
                zeemanOperator(solver, modelOf(begin + k), {B.x / size, B.y / size, B.z / size});
            const BatchSolver::Vectors z = solver.vectors(lane);
            for (std::size_t j = 0; j < pairStates; ++j) {
                const double* zr = z.zr + j * 16 * z.stride;
                const double* zi = z.zi + j * 16 * z.stride;
                double ur[pairStates], ui[pairStates];
                dHdB.apply(zr, zi, z.stride, ur, ui);
                double expectation = 0.0;
                for (std::size_t i = 0; i < pairStates; ++i) {
                    // Only the real part is summed, as the expectation value of a Hermitian
                    // operator is real.
                    expectation += zr[i * z.stride] * ur[i] + zi[i * z.stride] * ui[i];
                }
                // A level that falls by 0.93372 cm^-1 per tesla has a moment of +2 muB.
                result.moment[j] = -expectation / bohrMagnetonInWavenumbers;
            }
        }
    }
}

}  // namespace vandrolik
