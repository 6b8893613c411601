// The program, computing at a lane width given on the command line instead
// of the widest that the processor runs: bench/compare-builds times it as
// the program runs on a processor with fewer instruction sets (four or
// eight lanes where the processor has AVX2 but no AVX-512).
//   vandrolik_at_width WIDTH  < answers
#include <cstdio>
#include <cstdlib>

#include "solve/lane_width_choice.h"
#include "sweep/run_level_sweep.h"

int main(int argc, char** argv) {
    using namespace vandrolik;
    const int width = argc == 2 ? std::atoi(argv[1]) : 0;
    if (width == 0 || !runsLaneWidth(processorFeatures(), width)) {
        std::fprintf(stderr,
                     "usage: vandrolik_at_width WIDTH < answers  (a width this processor runs)\n");
        return 2;
    }
    RunHooks hooks;
    hooks.laneWidth = width;
    return runLevelSweep(hooks);
}
