/*
 * Compares each finite grid value with its neighbours on a grid rebuilt from the axes that are not
 * followers. Strides turn the flat index into a position per axis and lead from a point to its
 * neighbours, and the points that survive the comparison are sorted at the end.
 */
#include "magnetism/fit_grid_minima.h"

#include <algorithm>
#include <cmath>

namespace vandrolik {

std::vector<std::size_t> gridMinima(const FitProblem& problem, std::span<const GridValue> grid) {
    // The grid's own axes (the followers have none), slowest first, with
    // the stride of each in the flat index.
    std::vector<std::size_t> size, stride;
    // The last axis varies fastest: sizes 4, 3, 5 give strides 15, 5, 1, and i = 37 then sits at
    // (2, 1, 2).
    std::size_t s = 1;
    for (int a = gridAxes - 1; a >= 0; --a) {
        if (problem.follows(static_cast<GridAxis>(a))) continue;
        size.insert(size.begin(), problem.values[a].size());
        stride.insert(stride.begin(), s);
        s *= problem.values[a].size();
    }
    const std::size_t dims = size.size();
    std::vector<std::size_t> minima;
    std::vector<int> offset(dims);
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const double c = grid[i].chi2;
        if (!std::isfinite(c)) continue;
        std::vector<std::size_t> at(dims);
        for (std::size_t d = 0; d < dims; ++d) at[d] = (i / stride[d]) % size[d];
        bool lowest = true;
        // Every offset in {-1, 0, 1}^dims but zero, counted in base 3.
        std::size_t combinations = 1;
        for (std::size_t d = 0; d < dims; ++d) combinations *= 3;
        for (std::size_t code = 0; code < combinations && lowest; ++code) {
            std::size_t rest = code;
            std::size_t j = i;
            bool inside = true;
            bool zero = true;
            for (std::size_t d = 0; d < dims; ++d, rest /= 3) {
                // In two dimensions code 5 gives the offsets +1 and 0.
                const int o = static_cast<int>(rest % 3) - 1;
                if (o != 0) zero = false;
                // j is unsigned and may wrap once an offset leaves the grid, so it is used only
                // after the inside test.
                if ((o < 0 && at[d] == 0) || (o > 0 && at[d] + 1 == size[d])) inside = false;
                if (o < 0) j -= stride[d];
                if (o > 0) j += stride[d];
            }
            if (zero || !inside) continue;
            const double n = grid[j].chi2;
            // A NaN neighbour fails both comparisons and so rules nothing out.
            if (n < c || (n == c && j < i)) lowest = false;
        }
        if (lowest) minima.push_back(i);
    }
    std::sort(minima.begin(), minima.end(), [&](std::size_t a, std::size_t b) {
        return grid[a].chi2 < grid[b].chi2 || (grid[a].chi2 == grid[b].chi2 && a < b);
    });
    return minima;
}

}  // namespace vandrolik
