// A fault of what the user typed: one line on standard error naming the
// option and the fault, exit status 2, no output file.
#pragma once

#include <stdexcept>
#include <string>

namespace vandrolik {

struct UsageError : std::runtime_error {
    explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace vandrolik
