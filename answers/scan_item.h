#pragma once

#include <cstdint>
#include <string>

#include "answers/answer_char_reader.h"

namespace vandrolik {

enum class TargetKind { real, integer };

// The text of one answer item, checked against the syntax of its kind.
struct ScannedItem {
    enum class Status {
        value,           // copies copies of the value in text
        nullValues,      // copies null values (r* followed by a separator)
        badSyntax,       // failingCharacter cannot continue the item
        zeroRepeat,      // the repeat count before '*' is 0
        repeatOverflow,  // the repeat count before '*' is above maxRepeatCount
        endOfInput,
    };
    Status status = Status::value;
    std::int32_t copies = 1;
    // real: sign, mantissa (a leading 0 before a point that begins it), and,
    // when present, 'e', the exponent sign ('+' when none was typed) and the
    // exponent digits; integer: sign and digits as typed.
    std::string text;
    int failingCharacter = 0;
};

// Reads the text of one item whose first character (in the look-ahead or
// still to be read) is not a separator.  Each character is tested as soon as
// it is read: the scan stops at the first one that cannot continue the item
// (consumed, and reported in failingCharacter), and a repeat count is tested
// as soon as its '*' has been read.  On value and nullValues the separator
// that ends the text has been put back.  The scan reads nothing beyond that
// separator or the failing character.
ScannedItem scanItem(AnswerCharReader& in, TargetKind kind);

}  // namespace vandrolik
