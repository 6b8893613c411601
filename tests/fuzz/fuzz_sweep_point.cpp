// Fuzz target for the sweep's solve of one point, solvePoints, over every
// finite mixture of magnitudes of its parameters.
//
// Input layout: J, D1, E1/D1 and E2/D2 as 8 raw bytes each (any double; the
// non-finite ones are skipped), then one byte whose lowest bit is matz.
// Missing bytes are 0.  The point is built as the sweep builds it (D2 = D1,
// E = D1 times the ratio); a point whose E1 or E2 overflows is skipped.
// Properties:
//   - ierr = 0 and no level is NaN; a level is infinite only when the
//     largest parameter is beyond 1e306 (the level then lies beyond the
//     double range); the levels ascend;
//   - when every level is finite: their sum, the trace of the traceless
//     Hamiltonian, is 0 within 1e-10 of the largest level;
//   - with matz = 1 every vector component is finite and the vectors are
//     orthonormal within 1e-10;
//   - every lane of a batch of the point has the bits of the point alone.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "eigen/lanes.h"
#include "hamiltonian/pairham.h"
#include "solve/solve_points.h"
#include "support/same_bits.h"

namespace {

using vandrolik::laneCount;
using vandrolik::Lanes;

constexpr std::size_t levels = 16;
constexpr std::size_t elements = levels * levels;

double rawDouble(const std::uint8_t* data, std::size_t size, std::size_t& pos) {
    std::uint64_t bits = 0;
    for (int k = 0; k < 8; ++k, ++pos) {
        bits |= std::uint64_t{pos < size ? data[pos] : std::uint8_t{0}} << (8 * k);
    }
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

void require(bool property, const char* what) {
    if (property) return;
    std::fprintf(stderr, "fuzz_sweep_point: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t pos = 0;
    const double J = rawDouble(data, size, pos);
    const double D1 = rawDouble(data, size, pos);
    const double r1 = rawDouble(data, size, pos);
    const double r2 = rawDouble(data, size, pos);
    const std::int32_t matz = pos < size ? (data[pos] & 1) : 0;
    const vandrolik::PairParameters p{J, D1, D1 * r1, D1, D1 * r2};
    for (const double x : {p.J, p.D1, p.E1, p.E2, r1, r2})
        if (!std::isfinite(x)) return 0;

    const vandrolik::Want want = vandrolik::wantOfMatz(matz);
    vandrolik::SolverArrays<double> one;
    one.ierr = -1;
    vandrolik::solvePoints(p, want, one);
    const std::int32_t ierr = one.ierr;
    const auto& w = one.w;
    const auto& zr = one.zr;
    const auto& zi = one.zi;

    require(ierr == 0, "ierr is not 0");
    const double largestParameter =
        std::max({std::abs(p.J), std::abs(p.D1), std::abs(p.E1), std::abs(p.E2)});
    bool finite = true;
    double largestLevel = 0;
    long double sum = 0;
    for (std::size_t j = 0; j < levels; ++j) {
        require(!std::isnan(w[j]), "a level is NaN");
        if (std::isinf(w[j])) {
            require(largestParameter > 1e306, "a level is infinite");
            finite = false;
        }
        if (j > 0) require(w[j - 1] <= w[j], "the levels do not ascend");
        largestLevel = std::max(largestLevel, std::abs(w[j]));
        sum += w[j];
    }
    if (finite) require(std::abs(sum) <= 1e-10L * largestLevel, "the levels miss the trace");

    if (matz != 0) {
        for (std::size_t i = 0; i < elements; ++i)
            require(std::isfinite(zr[i]) && std::isfinite(zi[i]), "a component is not finite");
        for (std::size_t j = 0; j < levels; ++j) {
            for (std::size_t k = 0; k <= j; ++k) {
                long double re = 0, im = 0;
                for (std::size_t r = 0; r < levels; ++r) {
                    re += static_cast<long double>(zr[k * levels + r]) * zr[j * levels + r]
                          + static_cast<long double>(zi[k * levels + r]) * zi[j * levels + r];
                    im += static_cast<long double>(zr[k * levels + r]) * zi[j * levels + r]
                          - static_cast<long double>(zi[k * levels + r]) * zr[j * levels + r];
                }
                require(std::abs(re - (k == j ? 1.0L : 0.0L)) <= 1e-10L, "not orthonormal");
                require(std::abs(im) <= 1e-10L, "not orthonormal");
            }
        }
    }

    vandrolik::PairParametersOf<Lanes> batch{};
    for (int k = 0; k < laneCount; ++k) vandrolik::setLane(batch, k, p);
    vandrolik::SolverArrays<Lanes> lanes;
    vandrolik::solvePoints(batch, want, lanes);
    for (int k = 0; k < laneCount; ++k) {
        require(vandrolik::lane(lanes.ierr, k) == ierr, "a lane differs");
        for (std::size_t j = 0; j < levels; ++j) {
            require(vandrolik::test::sameBits(vandrolik::lane(lanes.w[j], k), w[j]),
                    "a lane differs");
        }
        if (matz == 0) continue;
        for (std::size_t i = 0; i < elements; ++i) {
            require(vandrolik::test::sameBits(vandrolik::lane(lanes.zr[i], k), zr[i]),
                    "a lane differs");
            require(vandrolik::test::sameBits(vandrolik::lane(lanes.zi[i], k), zi[i]),
                    "a lane differs");
        }
    }
    return 0;
}
