#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "answers/byte_source.h"

namespace vandrolik {

// The characters of one answer, as the free-form reader sees them.
//
// A character is a byte value 0..255, lineEnd or endOfInput.  LF is a line
// end, and so is CR immediately followed by LF (the pair is one character).
// A CR followed by anything else is returned as CR, a blank; the byte after
// it has already been taken from the source to decide this and is held back
// and returned by the following read, so nothing beyond what the answer
// itself looks at is ever consumed.
//
// One character can be put back (the look-ahead); the next read returns it.
// The line-end flag tells whether the character most recently read, put back
// or not, was a line end.  Everything is dropped when the reader goes away:
// one reader serves one answer.
//
// For the notes shown to a person at a terminal, the reader also keeps the
// beginning of what its last discardRestOfLine() took, and whether a comma
// stood directly between two digits anywhere in the characters it read.
// Neither changes what is read.
class AnswerCharReader {
public:
    static constexpr int lineEnd = 256;
    static constexpr int endOfInput = ByteSource::endOfInput;

    explicit AnswerCharReader(ByteSource& source) : source_(source) {}

    int read() {
        int c;
        if (lookAhead_ != none) {
            c = lookAhead_;
            lookAhead_ = none;
        } else {
            c = nextCharacter();
        }
        lineEndFlag_ = c == lineEnd;
        return c;
    }

    // c must be the character most recently read.
    void putBack(int c) { lookAhead_ = c; }

    // Reads the next character and puts it back.
    int lookAt() {
        const int c = read();
        putBack(c);
        return c;
    }

    // Reads up to the first character that is not a blank, puts that one
    // back and returns it.
    int skipBlanks();

    // Reads and discards characters up to and including the next line end,
    // starting with the look-ahead.  Returns false when the input ends first.
    bool discardRestOfLine();

    bool lineEndFlag() const { return lineEndFlag_; }

    // The first discardedKept bytes of what the last discardRestOfLine()
    // took, its line end not included, and whether it took more than that.
    static constexpr std::size_t discardedKept = 64;
    std::string_view discarded() const { return {discarded_.data(), discardedLength_}; }
    bool discardedMore() const { return discardedMore_; }

    // Whether the characters read so far hold a digit, a comma and a digit in
    // a row, as a decimal comma does ("0,5").
    bool commaBetweenDigits() const { return commaBetweenDigits_; }

private:
    static constexpr int none = -2;

    int nextByte() {
        if (heldByte_ != none) {
            const int b = heldByte_;
            heldByte_ = none;
            return b;
        }
        return source_.next();
    }

    int nextCharacter();
    int decodeCharacter();

    ByteSource& source_;
    int lookAhead_ = none;  // a character put back
    int heldByte_ = none;   // the byte after a lone CR, not yet a character
    bool lineEndFlag_ = false;
    // The two characters before the one just decoded, for the digit-comma-digit
    // pattern; each character is decoded once, however often it is put back.
    int beforeLast_ = none, last_ = none;
    bool commaBetweenDigits_ = false;
    std::array<char, discardedKept> discarded_{};
    std::size_t discardedLength_ = 0;
    bool discardedMore_ = false;
};

// Blank: space or horizontal tab, and a CR that does not begin a line end.
inline bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\r'; }

// A character that ends the text of an item.
inline bool isSeparator(int c) {
    return isBlank(c) || c == ',' || c == '/' || c == AnswerCharReader::lineEnd;
}

}  // namespace vandrolik
