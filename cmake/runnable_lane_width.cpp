// Prints the lane width that the program would choose on this machine, for
// the build to know which widths' tests it can run here.
#include <cstdio>

#include "sweep/lane_width_choice.h"

int main() { std::printf("%d\n", vandrolik::laneWidthOfThisProcessor()); }
