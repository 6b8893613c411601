// The 12-column exponent field over a spread of magnitudes.  Each group is
// timed on its own; items/s counts numbers formatted.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include <benchmark/benchmark.h>

#include "tables/format_exp_field.h"

namespace vandrolik {
namespace {

// The label names the run in the report. The six values fix the size of the output buffer in
// BM_FormatExpField, so both counts must change together.
struct Group {
    const char* label;
    std::array<double, 6> values;
};

const Group groups[] = {
    {"levels", {0.280116, -0.186744, 0.093372, -4.78012, 7.5, 0.0}},
    {"negative", {-1.0, -0.5, -123.456, -9.999995e-5, -2.5e7, -0.0}},
    {"tiny", {1e-99, 1e-100, 2.2250738585072014e-308, 4.9406564584124654e-324, -1e-310, 3e-200}},
    {"huge", {1e99, 1e100, 1.7976931348623157e308, -6.02e23, 9.9999995e99, 1e250}},
    {"rounding", {9.9999995, 0.99999949, 999999.5, 1.0000005, 0.0999999999, 5e-5}},
    {"non-finite",
     {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}},
};

// Arg: index into groups.
void BM_FormatExpField(benchmark::State& state) {
    const Group& g = groups[static_cast<std::size_t>(state.range(0))];
    // Room for one field per value of a group, written end to end: each call starts where the
    // pointer returned by the previous one stands.
    std::array<char, static_cast<std::size_t>(expFieldWidth) * 6> out{};
    for (auto _ : state) {
        char* p = out.data();
        for (double x : g.values) {
            // Hides the value from the optimiser, which could otherwise format these constants
            // ahead of the timed loop.
            benchmark::DoNotOptimize(x);
            p = formatExpField(x, p);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(g.label);
    // Six numbers per iteration, so 1000 iterations count as 6000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g.values.size()));
}
// DenseRange includes both ends, hence the - 1: six groups give arguments 0 to 5, which keeps the
// unchecked index in bounds.
BENCHMARK(BM_FormatExpField)->DenseRange(0, static_cast<int>(std::size(groups)) - 1);

}  // namespace
}  // namespace vandrolik
