/*
 * Folds LF and CR LF into one lineEnd, and scans blanks and whole lines on top of that.
 */
#include "answers/answer_char_reader.h"

namespace vandrolik {

int AnswerCharReader::nextCharacter() {
    const int b = nextByte();
    if (b == '\n') return lineEnd;
    if (b != '\r') return b;
    const int after = nextByte();
    if (after == '\n') return lineEnd;
    heldByte_ = after;  // endOfInput included: it is met again by the next read
    return '\r';
}

int AnswerCharReader::skipBlanks() {
    int c;
    do {
        c = read();
    } while (isBlank(c));
    // The character that ended the blanks is returned and also put back, so the next read meets it
    // again.
    putBack(c);
    return c;
}

bool AnswerCharReader::discardRestOfLine() {
    for (;;) {
        const int c = read();
        if (c == lineEnd) return true;
        if (c == endOfInput) return false;
    }
}

}  // namespace vandrolik
