// Prints the lane width that the program chooses on this processor, then
// every width that the processor runs ("16 2;4;8;16"): the build registers
// the tests of those widths, and tests/check-widths runs this on emulated
// processors.
#include <cstdio>

#include "solve/lane_width_choice.h"

int main() {
    using namespace vandrolik;
    const ProcessorFeatures features = processorFeatures();
    std::printf("%d ", laneWidthFor(features));
    const char* separator = "";
    for (const int width : laneWidths) {
        if (!runsLaneWidth(features, width)) continue;
        std::printf("%s%d", separator, width);
        separator = ";";
    }
    std::printf("\n");
}
