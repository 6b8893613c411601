#include "sweep/run_outputs.h"

namespace vandrolik {

std::optional<OutputFailure> closeOutputs(RunOutputs& outputs) {
    std::optional<OutputFailure> first;
    auto note = [&first](int statement, int error) {
        if (error != 0 && !first) first = OutputFailure{statement, error};
    };
    note(outputs.consoleStatement, outputs.console.flush());
    for (TableChannel* table : {&outputs.levels, &outputs.gaps, &outputs.vectors}) {
        note(table->statement(), table->close());
    }
    return first;
}

}  // namespace vandrolik
