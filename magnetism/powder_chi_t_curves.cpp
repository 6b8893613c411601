#include <vector>

#include "magnetism/magnetism_curves.h"
#include "magnetism/parallel_chunks.h"
#include "magnetism/zero_field_susceptibility.h"

namespace vandrolik {

void powderChiTCurves(std::span<const PairModel> models, std::span<const double> temperatures,
                      std::span<double> out, int threads) {
    // Chunks of 16 models: one or two batches of the solver each, small
    // enough to keep every thread busy to the end, and the working memory of
    // one chunk per thread whatever the number of models.
    constexpr std::size_t chunk = 16;
    const std::size_t nt = temperatures.size();
    forEachChunk(models.size(), chunk, threads, [&](std::size_t begin, std::size_t end) {
        std::vector<ZeroFieldLevels> levels(end - begin);
        std::vector<AxisValues> chi(nt);
        solveZeroField(models.subspan(begin, end - begin), levels);
        for (std::size_t m = begin; m < end; ++m) {
            zeroFieldSusceptibility(levels[m - begin], temperatures, chi);
            for (std::size_t t = 0; t < nt; ++t)
                out[m * nt + t] = powderOf(chi[t]) * temperatures[t];
        }
    });
}

}  // namespace vandrolik
