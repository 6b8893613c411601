#pragma once

#include <string_view>
#include <system_error>

#include "tables/buffered_file.h"

namespace vandrolik {

// Standard output of the dialogue.  At a terminal every line is passed on as
// soon as it is complete, so a prompt is visible before the program waits for
// its answer; otherwise lines are collected in the 8192-byte buffer.
class ConsoleOutput {
public:
    explicit ConsoleOutput(int fd);

    // Appends text and CR LF.  Returns the error of a failed write, if any.
    [[nodiscard]] std::error_code writeLine(std::string_view text);
    [[nodiscard]] std::error_code flush() { return out_.flush(); }

private:
    BufferedFile out_;
    bool lineByLine_;
};

}  // namespace vandrolik
