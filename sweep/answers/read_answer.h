#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "answers/byte_source.h"

namespace vandrolik {

// The result of reading one answer: success, or the message to report.
struct AnswerOutcome {
    std::string failure;  // empty on success
    bool ok() const { return failure.empty(); }
};

// Reads one free-form answer into its targets: values separated by blanks,
// commas or line ends, r*value repeats, empty items that leave a target as it
// was, and a slash that ends the answer early.  Consumes the bytes of the
// answer up to and including the line end that completes it.  On failure
// the targets before the failing item may already hold new values.
[[nodiscard]] AnswerOutcome readAnswer(ByteSource& in, std::span<double> targets);
[[nodiscard]] AnswerOutcome readAnswer(ByteSource& in, std::span<std::int32_t> targets);

}  // namespace vandrolik
