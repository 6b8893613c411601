#pragma once

namespace vandrolik {

// The instruction sets of the processor that decide the lane width, each
// usable only when the operating system also saves the registers it needs.
struct ProcessorFeatures {
    bool avx2 = false;
    bool avx512f = false;   // foundation
    bool avx512dq = false;  // double and quadword
    bool avx512vl = false;  // vector length
    bool avx512bw = false;  // byte and word
};

// The widest lane width whose instruction set (cmake/lane_widths.cmake) the
// processor has: 8 with AVX-512 (all four parts, and AVX2, which eight-lane
// code uses as well), 4 with AVX2, 2 on every other x86-64 processor.
constexpr int laneWidthFor(const ProcessorFeatures& f) {
    if (f.avx2 && f.avx512f && f.avx512dq && f.avx512vl && f.avx512bw) return 8;
    if (f.avx2) return 4;
    return 2;
}

// The features of the processor that runs the program, from the compiler's
// processor detection (which also asks the operating system).
ProcessorFeatures processorFeatures();

// laneWidthFor(processorFeatures()).
int laneWidthOfThisProcessor();

}  // namespace vandrolik
