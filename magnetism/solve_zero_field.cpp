#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "magnetism/magnetism_constants.h"
#include "magnetism/model_hamiltonian.h"
#include "magnetism/zeeman_operator.h"
#include "magnetism/zero_field_levels.h"
#include "solve/batch_solver.h"

namespace vandrolik {

namespace {

bool sameG(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

void solveZeroField(std::span<const PairModel> models, std::span<ZeroFieldLevels> out) {
    thread_local BatchSolver solver;
    const auto width = static_cast<std::size_t>(solver.width());
    std::vector<PairParameters> points(width);
    const std::vector<PairField> fields(width, PairField{0.0, 0.0, 0.0});

    // The moment operators along x, y and z, for the g-values of the model
    // last seen.
    const Vector3 axes[3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    std::array<ZeemanOperator, 3> moment;
    Vector3 momentG{0.0, 0.0, 0.0};
    bool haveMoment = false;

    for (std::size_t begin = 0; begin < models.size(); begin += width) {
        const std::size_t count = std::min(width, models.size() - begin);
        for (std::size_t k = 0; k < count; ++k) points[k] = pairParametersOf(models[begin + k]);
        solver.solve(std::span(points).first(count), std::span(fields).first(count), 1);
        for (std::size_t k = 0; k < count; ++k) {
            const PairModel& model = models[begin + k];
            ZeroFieldLevels& result = out[begin + k];
            const int lane = static_cast<int>(k);
            result.ierr = solver.ierr(lane);
            result.ground = solver.level(lane, 0);
            for (std::size_t j = 0; j < pairStates; ++j) {
                result.energy[j] = solver.level(lane, j) - result.ground;
            }
            if (!haveMoment || !sameG(model.g, momentG)) {
                for (int a = 0; a < 3; ++a) moment[a] = zeemanOperator(model, axes[a]);
                momentG = model.g;
                haveMoment = true;
            }
            // |<n| dH/dB_a |k>|^2 / muB^2 from the vectors: u = (dH/dB_a)
            // z_k, then the components of u along every z_n.
            const BatchSolver::Vectors z = solver.vectors(lane);
            const double unit = 1.0 / (bohrMagnetonInWavenumbers * bohrMagnetonInWavenumbers);
            for (int a = 0; a < 3; ++a) {
                for (std::size_t kk = 0; kk < pairStates; ++kk) {
                    double ur[pairStates], ui[pairStates];
                    moment[a].apply(z.zr + kk * 16 * z.stride, z.zi + kk * 16 * z.stride, z.stride,
                                    ur, ui);
                    for (std::size_t n = 0; n < pairStates; ++n) {
                        const double* nr = z.zr + n * 16 * z.stride;
                        const double* ni = z.zi + n * 16 * z.stride;
                        double re = 0.0;
                        double im = 0.0;
                        for (std::size_t i = 0; i < pairStates; ++i) {
                            re += nr[i * z.stride] * ur[i] + ni[i * z.stride] * ui[i];
                            im += nr[i * z.stride] * ui[i] - ni[i * z.stride] * ur[i];
                        }
                        result.moment2[a][n * pairStates + kk] = (re * re + im * im) * unit;
                    }
                }
            }
        }
    }
}

}  // namespace vandrolik
