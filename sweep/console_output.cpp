/*
 * Each line goes into one buffer as text, then CR LF; the first step that fails returns its error
 * and skips the rest.
 */
#include "sweep/console_output.h"

#include <unistd.h>

namespace vandrolik {

ConsoleOutput::ConsoleOutput(int fd) : lineByLine_(::isatty(fd) == 1) { out_.attach(fd); }

std::error_code ConsoleOutput::writeLine(std::string_view text) {
    if (const std::error_code error = out_.append(text)) return error;
    if (const std::error_code error = out_.append("\r\n")) return error;
    return lineByLine_ ? out_.flush() : std::error_code{};
}

}  // namespace vandrolik
