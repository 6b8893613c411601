// Whether a tool's output would be one of its own inputs.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace vandrolik {

// The first of inputs that names the same file (device and inode, through
// any links) as output, where output is "" or "-" for standard output; none
// when output does not exist yet or is a device such as /dev/null (writing
// there destroys no input).  Inputs that cannot be examined are skipped:
// opening them reports them.
std::optional<std::string> inputSameAsOutput(const std::string& output,
                                             std::span<const std::string> inputs);

}  // namespace vandrolik
