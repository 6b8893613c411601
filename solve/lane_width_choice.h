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

// The lane widths that the program holds.
inline constexpr int laneWidths[] = {2, 4, 8, 16};

// Whether the processor has the instruction set of the lane width
// (cmake/lane_widths.cmake): 2 lanes run on every x86-64 processor, 4 (one
// register) and 8 (two registers) need AVX2, 16 (two registers of eight)
// AVX-512 in all four parts and AVX2, which that code uses as well.
constexpr bool runsLaneWidth(const ProcessorFeatures& f, int width) {
    switch (width) {
        case 2:
            return true;
        case 4:
        case 8:
            return f.avx2;
        case 16:
            return f.avx2 && f.avx512f && f.avx512dq && f.avx512vl && f.avx512bw;
        default:
            return false;
    }
}

// The width the program computes with: the widest that the processor runs.
// That is a batch of two registers, whose chains of dependent divisions and
// square roots run side by side, which is faster than one register: 8 lanes
// with AVX2, 16 with AVX-512.
constexpr int laneWidthFor(const ProcessorFeatures& f) {
    int widest = 2;
    for (const int width : laneWidths) {
        if (runsLaneWidth(f, width)) widest = width;
    }
    return widest;
}

// The features of the processor that runs the program, from the compiler's
// processor detection (which also asks the operating system).
ProcessorFeatures processorFeatures();

// laneWidthFor(processorFeatures()).
int laneWidthOfThisProcessor();

}  // namespace vandrolik
