#include "sweep/report_failure.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "tables/buffered_file.h"

namespace vandrolik {

void reportFailure(RunOutputs& outputs, int statement, std::string_view message) {
    // Assembled on the stack and written at once: the failure may be that
    // memory ran out.  A message too long for the buffer goes in pieces.
    std::array<char, 16> number{};
    const char* const numberEnd = std::to_chars(number.begin(), number.end(), statement).ptr;
    const std::string_view parts[] = {"At line ",
                                      {number.data(), numberEnd},
                                      " of file vandrolik\nRuntime error: ",
                                      message,
                                      "\n"};
    std::array<char, 512> report{};
    std::size_t length = 0;
    // Nothing is left to report a failure of the report itself, or of the
    // outputs written out after it: the status says the run failed.
    outputs.progress.erase();
    for (const std::string_view part : parts) {
        if (report.size() - length < part.size()) {
            (void)writeAll(STDERR_FILENO, report.data(), length);
            length = 0;
        }
        if (report.size() < part.size()) {
            (void)writeAll(STDERR_FILENO, part.data(), part.size());
            continue;
        }
        std::memcpy(report.data() + length, part.data(), part.size());
        length += part.size();
    }
    (void)writeAll(STDERR_FILENO, report.data(), length);
    (void)closeOutputs(outputs);
    std::exit(2);
}

}  // namespace vandrolik
