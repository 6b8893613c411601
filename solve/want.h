// What a solve of the pair's matrices gives: the levels alone, or the levels
// and their eigenvectors.  The same at every lane width.
#pragma once

#include <cstdint>

namespace vandrolik {

enum class Want : std::uint8_t { levels, levelsAndVectors };

// The choice that the dialogue's answer matz stands for: 0 the levels alone,
// any other value the eigenvectors too (as the solver reads matz).
constexpr Want wantOfMatz(std::int32_t matz) {
    return matz == 0 ? Want::levels : Want::levelsAndVectors;
}

// The matz that the solver takes for a choice.
constexpr std::int32_t matzOf(Want want) { return want == Want::levels ? 0 : 1; }

}  // namespace vandrolik
