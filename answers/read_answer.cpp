#include "answers/read_answer.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "answers/answer_char_reader.h"
#include "answers/convert_item.h"
#include "answers/scan_item.h"

namespace vandrolik {

namespace {

const char* const endOfFile = "End of file";
const char* const outOfMemory = "Out of memory";

// msg contains one %d, replaced by the item number.
std::string withItemNumber(std::string_view msg, int item) {
    const std::size_t at = msg.find("%d");
    std::string text(msg.substr(0, at));
    text += std::to_string(item);
    text += msg.substr(at + 2);
    return text;
}

template <typename T>
constexpr TargetKind kindOf() {
    return std::is_same_v<T, double> ? TargetKind::real : TargetKind::integer;
}

// The state of one answer: created when the answer begins, dropped when it
// ends.  Every member function that reads returns false when it has ended
// the answer with a failure, whose message is then in failure_.
template <typename T>
class AnswerReader {
public:
    explicit AnswerReader(ByteSource& source) : in_(source) {}

    AnswerOutcome read(std::span<T> targets);

private:
    bool fail(std::string message) {
        failure_ = std::move(message);
        return false;
    }
    bool failAtEnd() { return fail(endOfFile); }

    // Skips blanks; c is the character put back.  The end of the input
    // there fails the answer.
    bool skipBlanks(int& c) {
        c = in_.skipBlanks();
        return c != AnswerCharReader::endOfInput || failAtEnd();
    }

    bool closeItem();
    bool continueAfterLineEnd(bool& answerEnded);
    bool readItem(T& target);
    bool endAnswer();

    AnswerCharReader in_;
    bool commaFlag_ = false;
    bool doneFlag_ = false;
    std::int32_t copiesLeft_ = 0;  // copies of the repeated item still to hand out
    bool repeatedIsNull_ = false;
    T repeatedValue_{};
    int itemNumber_ = 0;
    std::string failure_;
};

// After the text of an item (its separator put back), or for an empty item:
// takes the separator, a comma with the blanks around it, a slash or a line
// end, and sets the comma and done flags.
template <typename T>
bool AnswerReader<T>::closeItem() {
    int c;
    if (!skipBlanks(c)) return false;
    commaFlag_ = false;
    c = in_.read();
    if (c == ',') {
        commaFlag_ = true;
        return skipBlanks(c);
    }
    if (c == '/') {
        doneFlag_ = true;
    } else if (c != AnswerCharReader::lineEnd) {
        in_.putBack(c);
    }
    return true;
}

// After a line end: skips empty lines, and a comma that begins a line when
// the item before did not end with one.  A slash ends the answer with its
// line (answerEnded).
template <typename T>
bool AnswerReader<T>::continueAfterLineEnd(bool& answerEnded) {
    for (;;) {
        int c;
        if (!skipBlanks(c)) return false;
        c = in_.read();
        if (c == AnswerCharReader::lineEnd) continue;
        if (c == ',') {
            if (commaFlag_) {
                in_.putBack(c);  // makes the next item a null value
                return true;
            }
            if (!skipBlanks(c)) return false;
            if (c == AnswerCharReader::lineEnd) continue;
            return true;
        }
        if (c == '/') {
            doneFlag_ = true;
            answerEnded = true;
            return in_.discardRestOfLine() || failAtEnd();
        }
        in_.putBack(c);
        return true;
    }
}

// Reads one item into target: a null value leaves it as it is; a repeated
// item gives it the first copy and keeps the rest for the targets after it.
template <typename T>
bool AnswerReader<T>::readItem(T& target) {
    using Status = ScannedItem::Status;
    const int first = in_.lookAt();
    if (first == AnswerCharReader::endOfInput) return failAtEnd();
    if (isSeparator(first)) return closeItem();

    const ScannedItem item = scanItem(in_, kindOf<T>());
    switch (item.status) {
        case Status::endOfInput:
            return failAtEnd();
        case Status::zeroRepeat:
            return fail(withItemNumber("Zero repeat count in item %d of list input", itemNumber_));
        case Status::repeatOverflow:
            return fail(
                withItemNumber("Repeat count overflow in item %d of list input", itemNumber_));
        case Status::badSyntax:
            // The rest of the line goes with the bad item, unless the item failed
            // on the line end itself.
            if (item.failingCharacter != AnswerCharReader::lineEnd && !in_.discardRestOfLine()) {
                return failAtEnd();
            }
            return fail(withItemNumber(kindOf<T>() == TargetKind::real
                                           ? "Bad real number in item %d of list input"
                                           : "Bad integer for item %d in list input",
                                       itemNumber_));
        case Status::nullValues:
            if (!closeItem()) return false;
            copiesLeft_ = item.copies - 1;
            repeatedIsNull_ = true;
            return true;
        case Status::value:
            break;
    }
    if (!closeItem()) return false;
    T value;
    if constexpr (kindOf<T>() == TargetKind::real) {
        const RealConversion r = convertReal(item.text);
        if (r.rangeError) return fail("Range error during floating point read");
        value = r.value;
    } else {
        const IntegerConversion r = convertInteger(item.text);
        if (r.overflow)
            return fail(withItemNumber("Integer overflow while reading item %d", itemNumber_));
        value = r.value;
    }
    target = value;
    copiesLeft_ = item.copies - 1;
    repeatedIsNull_ = false;
    repeatedValue_ = value;
    return true;
}

// Drops what is left of a repeated item and, unless the answer ended on a
// line end, the rest of its last line.
template <typename T>
bool AnswerReader<T>::endAnswer() {
    copiesLeft_ = 0;
    if (in_.lineEndFlag()) return true;
    return in_.discardRestOfLine() || failAtEnd();
}

template <typename T>
AnswerOutcome AnswerReader<T>::read(std::span<T> targets) {
    const auto failed = [this] {
        AnswerOutcome outcome;
        outcome.failure = failure_;
        return outcome;
    };
    bool answerEnded = false;
    for (std::size_t t = 0; t < targets.size(); ++t) {
        ++itemNumber_;
        if (t == 0) {
            int c;
            if (!skipBlanks(c)) return failed();
            if (isSeparator(c)) {
                if (!closeItem()) return failed();
                if (commaFlag_) continue;  // null value
                if (doneFlag_) break;      // a slash: no target gets a value
                // A line end was read: the value is looked for on the lines after it.
                if (!continueAfterLineEnd(answerEnded)) return failed();
                if (answerEnded) break;
            }
        } else {
            if (doneFlag_) break;
            if (copiesLeft_ > 0) {
                --copiesLeft_;
                if (!repeatedIsNull_) targets[t] = repeatedValue_;
                continue;
            }
            bool afterLineEnd = in_.lineEndFlag();
            if (!afterLineEnd) {
                int c;
                if (!skipBlanks(c)) return failed();
                afterLineEnd = c == AnswerCharReader::lineEnd;
            }
            if (afterLineEnd) {
                if (!continueAfterLineEnd(answerEnded)) return failed();
                if (answerEnded) break;
            }
        }
        if (!readItem(targets[t])) return failed();
    }
    if (!endAnswer()) return failed();
    AnswerOutcome outcome;
    outcome.unread = in_.discarded();
    outcome.unreadCut = in_.discardedMore();
    outcome.commaBetweenDigits = in_.commaBetweenDigits();
    return outcome;
}

// Reads one answer, then gives back to the source what it took beyond it.
// The reader sees a failed read as the end of the input; the answer then
// fails with the system's text for the error instead of "End of file".  An
// item too long for the memory there is fails the answer too.
template <typename T>
AnswerOutcome readWholeAnswer(ByteSource& in, std::span<T> targets) {
    AnswerOutcome outcome;
    try {
        outcome = AnswerReader<T>(in).read(targets);
    } catch (const std::bad_alloc&) {
        // The item's text has been released on the way here.
        outcome.failure = outOfMemory;
    }
    if (!outcome.ok() && in.readError() != 0) outcome.failure = std::strerror(in.readError());
    in.endAnswer();
    return outcome;
}

}  // namespace

AnswerOutcome readAnswer(ByteSource& in, std::span<double> targets) {
    return readWholeAnswer(in, targets);
}

AnswerOutcome readAnswer(ByteSource& in, std::span<std::int32_t> targets) {
    return readWholeAnswer(in, targets);
}

}  // namespace vandrolik
