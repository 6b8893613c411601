/*
 * Reads five instruction-set flags of the running processor and derives the lane width from them.
 */
#include "sweep/lane_width_choice.h"

namespace vandrolik {

ProcessorFeatures processorFeatures() {
    // Fills in the processor data that __builtin_cpu_supports reads, so it comes first.
    __builtin_cpu_init();
    ProcessorFeatures f;
    f.avx2 = __builtin_cpu_supports("avx2") != 0;
    f.avx512f = __builtin_cpu_supports("avx512f") != 0;
    f.avx512dq = __builtin_cpu_supports("avx512dq") != 0;
    f.avx512vl = __builtin_cpu_supports("avx512vl") != 0;
    f.avx512bw = __builtin_cpu_supports("avx512bw") != 0;
    return f;
}

int laneWidthOfThisProcessor() { return laneWidthFor(processorFeatures()); }

}  // namespace vandrolik
