#include "sweep/report_failure.h"

#include <cstdlib>
#include <string>

#include "tables/buffered_file.h"

namespace vandrolik {

void reportFailure(RunOutputs& outputs, int statement, std::string_view message) {
    std::string report = "At line " + std::to_string(statement) + " of file vandrolik\n";
    report += "Runtime error: ";
    report += message;
    report += '\n';
    // Nothing is left to report a failure of the report itself, or of the
    // outputs written out after it: the status says the run failed.
    outputs.progress.erase();
    (void)writeAll(STDERR_FILENO, report.data(), report.size());
    (void)closeOutputs(outputs);
    std::exit(2);
}

}  // namespace vandrolik
