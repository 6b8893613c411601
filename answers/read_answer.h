#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "answers/byte_source.h"

namespace vandrolik {

// The result of reading one answer: success, or the message to report.
//
// On success it also tells what the answer left unread, for a note to a
// person who typed it: the text after the last item it used on the answer's
// last line, which was discarded with that line (its first
// AnswerCharReader::discardedKept bytes as typed, the line end not included;
// unreadCut when there was more), and whether a comma stood directly between
// two digits in the answer, the decimal comma that reads as two values.
struct AnswerOutcome {
    std::string failure;  // empty on success
    std::string unread;
    bool unreadCut = false;
    bool commaBetweenDigits = false;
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
