/*
 * Decodes bytes into characters and builds the skipping of blanks and lines on read(), so a
 * character put back is met first.
 */
#include "answers/answer_char_reader.h"

namespace vandrolik {

namespace {

bool isDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

int AnswerCharReader::nextCharacter() {
    const int c = decodeCharacter();
    if (isDigit(c) && last_ == ',' && isDigit(beforeLast_)) commaBetweenDigits_ = true;
    beforeLast_ = last_;
    last_ = c;
    return c;
}

int AnswerCharReader::decodeCharacter() {
    const int b = nextByte();
    if (b == '\n') return lineEnd;
    if (b != '\r') return b;
    const int after = nextByte();
    if (after == '\n') return lineEnd;
    // CR CR LF gives a blank and then one line end: the held CR comes back through nextByte() as
    // b.
    heldByte_ = after;  // endOfInput included: it is met again by the next read
    return '\r';
}

int AnswerCharReader::skipBlanks() {
    int c;
    do {
        c = read();
    } while (isBlank(c));
    putBack(c);
    return c;
}

bool AnswerCharReader::discardRestOfLine() {
    discardedLength_ = 0;
    discardedMore_ = false;
    for (;;) {
        const int c = read();
        if (c == lineEnd) return true;
        if (c == endOfInput) return false;
        // Past the limit the loop still reads on, since the whole line has to be consumed.
        if (discardedLength_ < discardedKept) {
            discarded_[discardedLength_++] = static_cast<char>(c);
        } else {
            discardedMore_ = true;
        }
    }
}

}  // namespace vandrolik
