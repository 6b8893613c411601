#include "answers/scan_item.h"

#include "answers/convert_item.h"

namespace vandrolik {

namespace {

bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isSign(int c) { return c == '+' || c == '-'; }
bool isExponentLetter(int c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

// Where the text read so far stands in the syntax of a value.
enum class State {
    start,         // nothing read
    sign,          // a sign alone
    digits,        // [sign] digits, no point
    point,         // [sign] mantissa containing its point
    exponentMark,  // mantissa and an exponent letter
    exponentSign,  // mantissa, [letter] and the exponent sign
    exponent,      // mantissa, exponent and at least one exponent digit
};

// A text in this state may end at a separator.
bool complete(State s) { return s == State::digits || s == State::point || s == State::exponent; }

// Advances a real value by the character c; returns false if c cannot
// continue it.  Appends the rewritten text.
bool advanceReal(State& s, int c, std::string& text) {
    switch (s) {
        case State::start:
        case State::sign:
            if (isDigit(c)) {
                s = State::digits;
            } else if (c == '.') {
                text.push_back('0');  // a point alone, or one that begins the mantissa
                s = State::point;
            } else if (s == State::start && isSign(c)) {
                s = State::sign;
            } else {
                return false;
            }
            text.push_back(static_cast<char>(c));
            return true;
        case State::digits:
        case State::point:
            if (isDigit(c) || (c == '.' && s == State::digits)) {
                if (c == '.') s = State::point;
                text.push_back(static_cast<char>(c));
            } else if (isExponentLetter(c)) {
                text.push_back('e');
                s = State::exponentMark;
            } else if (isSign(c)) {
                text.push_back('e');
                text.push_back(static_cast<char>(c));
                s = State::exponentSign;
            } else {
                return false;
            }
            return true;
        case State::exponentMark:
            if (isSign(c)) {
                text.push_back(static_cast<char>(c));
                s = State::exponentSign;
                return true;
            }
            if (!isDigit(c)) return false;
            text.push_back('+');
            text.push_back(static_cast<char>(c));
            s = State::exponent;
            return true;
        case State::exponentSign:
        case State::exponent:
            if (!isDigit(c)) return false;
            text.push_back(static_cast<char>(c));
            s = State::exponent;
            return true;
    }
    return false;
}

// Advances an integer value by c: [sign] digits, nothing else.
bool advanceInteger(State& s, int c, std::string& text) {
    if (isDigit(c)) {
        s = State::digits;
    } else if (s == State::start && isSign(c)) {
        s = State::sign;
    } else {
        return false;
    }
    text.push_back(static_cast<char>(c));
    return true;
}

}  // namespace

ScannedItem scanItem(AnswerCharReader& in, TargetKind kind) {
    using Status = ScannedItem::Status;
    ScannedItem item;
    State s = State::start;
    // A repeat count is digits alone, at the start of the item; the value
    // after its '*' cannot carry another.
    bool countPossible = true;
    for (;;) {
        const int c = in.read();
        if (c == AnswerCharReader::endOfInput) {
            item.status = Status::endOfInput;
            return item;
        }
        if (isSeparator(c)) {
            if (!complete(s)) {
                item.status = Status::badSyntax;
                item.failingCharacter = c;
                return item;
            }
            in.putBack(c);
            return item;
        }
        // In State::digits the text is [sign] digits as typed.
        if (c == '*' && countPossible && s == State::digits && isDigit(item.text.front())) {
            const RepeatCountConversion r = convertRepeatCount(item.text);
            if (r.status == RepeatCountConversion::Status::zero) {
                item.status = Status::zeroRepeat;
                return item;
            }
            if (r.status == RepeatCountConversion::Status::overflow) {
                item.status = Status::repeatOverflow;
                return item;
            }
            item.copies = r.count;
            item.text.clear();
            const int after = in.lookAt();
            if (isSeparator(after)) {
                item.status = Status::nullValues;
                return item;
            }
            countPossible = false;
            s = State::start;
            continue;
        }
        const bool continues = kind == TargetKind::real ? advanceReal(s, c, item.text)
                                                        : advanceInteger(s, c, item.text);
        if (!continues) {
            item.status = Status::badSyntax;
            item.failingCharacter = c;
            return item;
        }
    }
}

}  // namespace vandrolik
