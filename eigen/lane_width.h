// The lane width of this translation unit.  The solver, the Hamiltonian and
// the sweep's batch loop are compiled once per lane width, each time with the
// instruction set of that width (cmake/lane_widths.cmake): VANDROLIK_LANE_WIDTH
// is the number of doubles in a batch (2, 4, 8 or 16), VANDROLIK_LANE_REGISTERS
// the registers they fill (1, or 2 for eight lanes in two AVX2 registers and
// sixteen in two AVX-512 registers) and VANDROLIK_LANES the name of the
// width's namespace (lanes2 .. lanes16).  Everything these
// libraries declare lives in that namespace, inline in vandrolik, so the code
// reads vandrolik::ch and the like while every symbol of one width differs
// from those of every other.  An inline function compiled for a wider
// instruction set (AVX-512 for sixteen lanes) can therefore never be the one
// that the linker keeps for the narrower code of another width, which would
// stop the program with an illegal instruction on an older processor.
#pragma once

#if !defined(VANDROLIK_LANE_WIDTH) || !defined(VANDROLIK_LANES) \
    || !defined(VANDROLIK_LANE_REGISTERS)
#error "compiled without a lane width: link a target of cmake/lane_widths.cmake"
#endif
