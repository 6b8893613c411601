#include "magnetism/fit_grid.h"

#include <vector>

#include "magnetism/parallel_chunks.h"

namespace vandrolik {

bool inPart(const FitProblem& problem, std::size_t i, std::size_t part, std::size_t parts) {
    return (i / problem.values[axisG].size()) % parts == part;
}

void evaluateGrid(const FitProblem& problem, std::size_t part, std::size_t parts,
                  std::span<GridValue> out, int threads) {
    const std::size_t sets = problem.levelSets();
    const std::size_t ng = problem.values[axisG].size();
    const std::size_t mine = sets > part ? (sets - part + parts - 1) / parts : 0;
    const GridConstants constants = gridConstants(problem);
    // Batches of 64 level sets: several of the solver's batches each, and
    // small enough to keep every thread busy to the end.
    constexpr std::size_t chunk = 64;
    forEachChunk(mine, chunk, threads, [&](std::size_t begin, std::size_t end) {
        // The levels do not depend on g in zero field and the moments scale
        // with it: every level set is solved at g = 2, the scale of chi_pair
        // in the model.
        std::vector<PairModel> models;
        for (std::size_t j = begin; j < end; ++j) {
            models.push_back(problem.model(part + j * parts, 0));
            models.back().g = {2.0, 2.0, 2.0};
        }
        std::vector<ZeroFieldLevels> levels(models.size());
        solveZeroField(models, levels);
        for (std::size_t j = begin; j < end; ++j) {
            const std::size_t s = part + j * parts;
            evaluateLevelSet(problem, constants, s, levels[j - begin], out.subspan(s * ng, ng));
        }
    });
}

}  // namespace vandrolik
