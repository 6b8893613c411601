/*
 * Turns a width known only at run time into a call of the sweep compiled for it; the namespaces
 * are spelled out because a plain sweepLevels would be ambiguous among the four.
 */
#include "sweep/sweep_at_width.h"

#include <cstdlib>

namespace vandrolik {

void sweepLevelsAtWidth(int width, RunOutputs& outputs, const SweepSettings& settings) {
    switch (width) {
        case 2:
            lanes2::sweepLevels(outputs, settings);
            return;
        case 4:
            lanes4::sweepLevels(outputs, settings);
            return;
        case 8:
            lanes8::sweepLevels(outputs, settings);
            return;
        case 16:
            lanes16::sweepLevels(outputs, settings);
            return;
        default:
            std::abort();  // not a width of the program
    }
}

}  // namespace vandrolik
