#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "sweep/run_failure.h"

namespace vandrolik {

// An output of the run under the name a failure report gives it, the
// descriptor it is open on, and the statement at which it fails when it
// shares its file with an output before it (0: it never fails so, as
// standard output and standard error, which a shell may well send to one
// file).
struct NamedOutput {
    std::string_view name;
    int fd;
    int statement;
};

// Two outputs that are one file overwrite each other's bytes: a level table
// that is also the gap table ends up holding gap records, a table that is
// also standard output holds the prompts.  One process may lock a file
// twice, so the tables' locks do not see it; device and inode do.  Returns
// the failure of the first output that is one file with an output before
// it, compared where both are regular files or FIFOs (sharedFileIdentity):
// a device such as /dev/null takes any number of outputs.  Its message
// names the two, the failing output first: "fort.30 and fort.10 are the
// same file".
[[nodiscard]] std::optional<RunFailure> findSharedFile(std::span<const NamedOutput> outputs);

}  // namespace vandrolik
