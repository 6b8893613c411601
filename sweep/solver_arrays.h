// The solver's arrays for one batch of sweep points (or one point), point k
// of a batch in lane k.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "eigen/lanes.h"

namespace vandrolik {
inline namespace VANDROLIK_LANES {

constexpr std::int32_t pairOrder = 16;  // the sixteen product states
constexpr auto pairLevels = static_cast<std::size_t>(pairOrder);
constexpr std::size_t pairElements = pairLevels * pairLevels;

template <typename T>
struct SolverArrays {
    std::array<T, pairElements> ar, ai;
    std::array<T, pairElements> zr{}, zi{};  // zeros until the first vectors
    std::array<T, pairLevels> w, worke, worke2;
    std::array<T, 2 * pairLevels> worktau;
    ErrorsOf<T> ierr{};
};

}  // namespace VANDROLIK_LANES
}  // namespace vandrolik
