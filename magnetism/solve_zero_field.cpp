/*
 * Solves many models without a field, in batches of the solver's width, and stores for each its
 * energies above the ground level and the squared moment elements between all pairs of states
 * along x, y and z. Each batch is solved first; its lanes are then read one by one, before the
 * next solve. The moment operators depend on the model only through g here and are carried over
 * from one model to the next while g stays the same.
 */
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

// Exact comparison is intended: any difference in g, however small, leads to new operators.
bool sameG(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

constexpr std::size_t states = pairStates;
using Components = std::array<std::array<double, states>, states>;  // [component][vector]

// |<n| dH/dB_a |k>|^2 / muB^2 for the eigenvectors z: U = (dH/dB_a) Z, then
// <z_n|u_k> = sum over components i of conj(Z(i, n)) U(i, k).  The vectors
// are copied first with the vector index innermost, so that every loop runs
// over sixteen vectors side by side, each sum in the order of i.
void momentElements(const BatchSolver::Vectors& z, const std::array<ZeemanOperator, 3>& moment,
                    std::array<std::array<double, states * states>, 3>& moment2) {
    Components zr, zi;
    for (std::size_t j = 0; j < states; ++j) {
        for (std::size_t i = 0; i < states; ++i) {
            // Component i of vector j lies at (j * states + i) * stride in the solver's storage;
            // here it becomes row i, column j.
            zr[i][j] = z.zr[(j * states + i) * z.stride];
            zi[i][j] = z.zi[(j * states + i) * z.stride];
        }
    }
    const double unit = 1.0 / (bohrMagnetonInWavenumbers * bohrMagnetonInWavenumbers);
    for (std::size_t a = 0; a < 3; ++a) {
        // Cleared for each axis, because the products below are added up element by element and
        // rows without an element must stay zero.
        Components ur{}, ui{};
        for (const ZeemanOperator::Element& e : moment[a].elements) {
            const auto r = static_cast<std::size_t>(e.r);
            const auto c = static_cast<std::size_t>(e.c);
            for (std::size_t k = 0; k < states; ++k) {
                // The complex product (e.re + i e.im)(zr + i zi), split into real and imaginary
                // parts.
                ur[r][k] += e.re * zr[c][k] - e.im * zi[c][k];
                ui[r][k] += e.re * zi[c][k] + e.im * zr[c][k];
            }
        }
        for (std::size_t n = 0; n < states; ++n) {
            std::array<double, states> re{}, im{};
            for (std::size_t i = 0; i < states; ++i) {
                const double nr = zr[i][n];
                const double ni = zi[i][n];
                for (std::size_t k = 0; k < states; ++k) {
                    // The minus sign in the imaginary part comes from conjugating z_n.
                    re[k] += nr * ur[i][k] + ni * ui[i][k];
                    im[k] += nr * ui[i][k] - ni * ur[i][k];
                }
            }
            for (std::size_t k = 0; k < states; ++k) {
                // Row n, column k, so the element for n = 2, k = 3 is at 35. The squared modulus
                // does not depend on the arbitrary phase of an eigenvector.
                moment2[a][n * states + k] = (re[k] * re[k] + im[k] * im[k]) * unit;
            }
        }
    }
}

}  // namespace

// out needs an element for each model. The elements are filled in even when ierr is not 0, so ierr
// has to be checked before they are used.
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
    // Needed beside momentG, whose starting zeros would otherwise match a first model with g = 0
    // and leave the operators unset.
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
            // Models with equal g next to each other share one set of operators; alternating
            // g-values give the same results but rebuild them each time.
            if (!haveMoment || !sameG(model.g, momentG)) {
                for (int a = 0; a < 3; ++a) moment[a] = zeemanOperator(solver, model, axes[a]);
                momentG = model.g;
                haveMoment = true;
            }
            momentElements(solver.vectors(lane), moment, result.moment2);
        }
    }
}

}  // namespace vandrolik
