#include "sweep/run_level_sweep.h"

// Command-line arguments are ignored: everything comes from the dialogue.
int main() { return vandrolik::runLevelSweep(); }
