#include "run_level_sweep.h"

namespace vandrolik {

int runLevelSweep() { return 0; }

}  // namespace vandrolik
