/*
 * Reads the processor's features at run time and derives the lane width from them; AVX2 without
 * AVX-512 gives 8.
 */
#include "solve/lane_width_choice.h"

namespace vandrolik {

ProcessorFeatures processorFeatures() {
    // Fills the data that the queries below read; repeated calls do no harm.
    __builtin_cpu_init();
    ProcessorFeatures f;
    f.avx2 = __builtin_cpu_supports("avx2");
    f.avx512f = __builtin_cpu_supports("avx512f");
    f.avx512dq = __builtin_cpu_supports("avx512dq");
    f.avx512vl = __builtin_cpu_supports("avx512vl");
    f.avx512bw = __builtin_cpu_supports("avx512bw");
    return f;
}

int laneWidthOfThisProcessor() { return laneWidthFor(processorFeatures()); }

}  // namespace vandrolik
