// Fuzz target for the free-form answer reader.
//
// Input: arbitrary bytes, read as the console input of the dialogue: the five
// answers in order (1, 3, 1 and 2 reals, then 1 integer), each starting where
// the one before stopped, until an answer fails or all five are read.
//
// Properties checked for every answer:
//   - on success every target is finite (they start finite, and every value
//     assigned must be);
//   - a failure is one of the seven messages exactly (or "Out of memory",
//     should an item outgrow the memory), and a message with an item number
//     names an item from 1 to the answer's number of targets;
//   - the end of the input is touched only by an answer that fails with
//     "End of file": such an answer has asked the source exactly once for a
//     byte past the end (it stops at the first miss), every other answer not
//     at all;
//   - a second, separate reading of the same bytes, written directly from the
//     rules of the answer syntax, gives the same outcome, the same value in
//     every target, and stops at the same byte.
//
// The second reading keeps the characters in a plain index into the bytes,
// a one-character put-back slot and the flags of the answer, and checks the
// text of an item by parsing the whole text read so far each time a
// character is added, so it shares no structure with the reader under test.
// It takes a CR that is not followed by LF as a blank, as the reader does.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "answers/byte_source.h"
#include "answers/read_answer.h"
#include "support/same_bits.h"

namespace {

// ---------------------------------------------------------------------------
// The source handed to the reader: the bytes, and a count of the requests
// that found no byte left.

class CountingSource final : public vandrolik::ByteSource {
public:
    explicit CountingSource(std::string_view bytes) : bytes_(bytes) {}
    int next() override {
        if (position_ == bytes_.size()) {
            ++missesAtEnd_;
            return endOfInput;
        }
        return static_cast<unsigned char>(bytes_[position_++]);
    }
    std::size_t position() const { return position_; }
    int missesAtEnd() const { return missesAtEnd_; }
    void clearMisses() { missesAtEnd_ = 0; }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
    int missesAtEnd_ = 0;
};

// ---------------------------------------------------------------------------
// The second reading.

enum class Kind { real, integer };

struct Value {
    bool assigned = false;
    double real = 0;
    std::int32_t integer = 0;
    bool pointAloneMantissa = false;  // its zero may carry either sign
};

struct Outcome {
    std::string failure;  // empty on success
    std::size_t position = 0;
};

// Thrown to end the answer with a failure.
struct Failure {
    std::string message;
};

constexpr int LE = 256;  // one line end: LF, or CR LF
constexpr int END = -1;  // no byte left
constexpr int NONE = -2;

std::string numbered(const char* pattern, int item) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, item);
    return text;
}

// Which prefix of a value text is valid and whether the whole is a value.
struct Parse {
    std::size_t validPrefix;  // length of the longest prefix that can be continued
    bool complete;            // the whole text is a value
};

bool digit(char c) { return c >= '0' && c <= '9'; }

// [+-] mantissa [ (eEdD)[+-] | [+-] ] digits+, mantissa = digits with at most
// one point, not empty.
Parse parseReal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t mantissaStart = i;
    while (i < s.size() && digit(s[i])) ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && digit(s[i])) ++i;
    }
    if (i == mantissaStart) return {i, false};  // no mantissa yet
    if (i == s.size()) return {i, true};
    const char c = s[i];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    } else if (c == '+' || c == '-') {
        ++i;
    } else {
        return {i, false};
    }
    const std::size_t exponentStart = i;
    while (i < s.size() && digit(s[i])) ++i;
    return {i, i == s.size() && i > exponentStart};
}

// [+-] digits+
Parse parseInteger(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t digitsStart = i;
    while (i < s.size() && digit(s[i])) ++i;
    return {i, i == s.size() && i > digitsStart};
}

// Value of a digit string, capped: anything above cap gives cap + 1.
std::int64_t cappedValue(std::string_view digits, std::int64_t cap) {
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    if (digits.size() > 10) return cap + 1;
    std::int64_t v = 0;
    for (const char c : digits) v = v * 10 + (c - '0');
    return v > cap ? cap + 1 : v;
}

class SecondReading {
public:
    SecondReading(std::string_view bytes, std::size_t start, Kind kind, std::vector<Value>& targets)
        : bytes_(bytes), pos_(start), kind_(kind), targets_(targets) {}

    Outcome run() {
        Outcome outcome;
        try {
            readTargets();
        } catch (const Failure& f) {
            outcome.failure = f.message;
        }
        outcome.position = pos_;
        return outcome;
    }

private:
    // Characters.  A put-back character waits in la_; the index has already
    // passed it.
    int rawCharacter() {
        if (pos_ == bytes_.size()) return END;
        const unsigned char b = static_cast<unsigned char>(bytes_[pos_++]);
        if (b == '\n') return LE;
        if (b == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') {
            ++pos_;
            return LE;
        }
        return b;
    }
    int read() {
        int c = la_;
        la_ = NONE;
        if (c == NONE) c = rawCharacter();
        if (c == END) throw Failure{"End of file"};
        lineEndFlag_ = c == LE;
        return c;
    }
    void putBack(int c) { la_ = c; }
    int look() {
        const int c = read();
        putBack(c);
        return c;
    }
    static bool blank(int c) { return c == ' ' || c == '\t' || c == '\r'; }
    static bool separator(int c) { return blank(c) || c == ',' || c == '/' || c == LE; }
    int skipBlanks() {
        int c;
        do c = read();
        while (blank(c));
        putBack(c);
        return c;
    }
    void discardLine() {
        while (read() != LE) {
        }
    }

    void closeItem() {
        skipBlanks();
        comma_ = false;
        const int c = read();
        if (c == ',') {
            comma_ = true;
            skipBlanks();
        } else if (c == '/') {
            done_ = true;
        } else if (c != LE) {
            putBack(c);
        }
    }

    // Returns true when a slash has ended the answer.
    bool continueAfterLineEnd() {
        for (;;) {
            skipBlanks();
            const int c = read();
            if (c == LE) continue;
            if (c == ',') {
                if (comma_) {
                    putBack(c);
                    return false;
                }
                if (skipBlanks() == LE) continue;
                return false;
            }
            if (c == '/') {
                done_ = true;
                discardLine();
                return true;
            }
            putBack(c);
            return false;
        }
    }

    void badSyntax(int failing) {
        if (failing != LE) discardLine();
        throw Failure{numbered(kind_ == Kind::real ? "Bad real number in item %d of list input"
                                                   : "Bad integer for item %d in list input",
                               item_)};
    }

    void readItem(Value& target) {
        if (separator(look())) {
            closeItem();
            return;
        }
        std::string text;            // the characters of the item, as typed
        std::size_t valueStart = 0;  // where the value begins (after a repeat prefix)
        std::int64_t copies = 1;
        for (;;) {
            const int c = read();
            if (separator(c)) {
                const std::string_view v = std::string_view(text).substr(valueStart);
                const Parse p = kind_ == Kind::real ? parseReal(v) : parseInteger(v);
                if (!p.complete) badSyntax(c);
                putBack(c);
                break;
            }
            text.push_back(static_cast<char>(c));
            if (c == '*' && valueStart == 0
                && text.find_first_not_of("0123456789") == text.size() - 1 && text.size() > 1) {
                copies = cappedValue(std::string_view(text).substr(0, text.size() - 1), 200000000);
                if (copies == 0)
                    throw Failure{numbered("Zero repeat count in item %d of list input", item_)};
                if (copies > 200000000)
                    throw Failure{
                        numbered("Repeat count overflow in item %d of list input", item_)};
                valueStart = text.size();
                if (separator(look())) {
                    closeItem();
                    copiesLeft_ = copies - 1;
                    copyNull_ = true;
                    return;
                }
                continue;
            }
            const std::string_view v = std::string_view(text).substr(valueStart);
            const Parse p = kind_ == Kind::real ? parseReal(v) : parseInteger(v);
            if (p.validPrefix < v.size()) badSyntax(c);
        }
        closeItem();

        const std::string v = text.substr(valueStart);
        Value value;
        value.assigned = true;
        if (kind_ == Kind::real) {
            value.real = convertReal(v, value.pointAloneMantissa);
        } else {
            const bool negative = v[0] == '-';
            const std::size_t skip = (v[0] == '-' || v[0] == '+') ? 1 : 0;
            const std::int64_t magnitude =
                cappedValue(std::string_view(v).substr(skip), 2147483647);
            if (magnitude > 2147483647)
                throw Failure{numbered("Integer overflow while reading item %d", item_)};
            value.integer = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
        }
        target = value;
        copiesLeft_ = copies - 1;
        copyNull_ = false;
        copy_ = value;
    }

    // sign, mantissa, 'e', exponent sign ('+' when none), exponent digits,
    // through strtod.
    static double convertReal(const std::string& v, bool& pointAlone) {
        std::size_t i = 0;
        std::string rewritten;
        if (v[i] == '+' || v[i] == '-') rewritten.push_back(v[i++]);
        std::string mantissa;
        while (i < v.size() && (digit(v[i]) || v[i] == '.')) mantissa.push_back(v[i++]);
        pointAlone = mantissa == ".";
        rewritten += pointAlone ? "0" : mantissa;
        if (i < v.size()) {
            if (v[i] != '+' && v[i] != '-') ++i;  // the exponent letter
            char sign = '+';
            if (i < v.size() && (v[i] == '+' || v[i] == '-')) sign = v[i++];
            rewritten.push_back('e');
            rewritten.push_back(sign);
            rewritten += v.substr(i);
        }
        errno = 0;
        const double x = std::strtod(rewritten.c_str(), nullptr);
        if (errno == ERANGE) throw Failure{"Range error during floating point read"};
        return x;
    }

    void readTargets() {
        for (std::size_t t = 0; t < targets_.size(); ++t) {
            ++item_;
            Value& target = targets_[t];
            if (t == 0) {
                if (separator(skipBlanks())) {
                    closeItem();
                    if (comma_) continue;  // a null value
                    if (done_) break;
                    if (continueAfterLineEnd()) break;
                }
            } else {
                if (done_) break;
                if (copiesLeft_ > 0) {
                    --copiesLeft_;
                    if (!copyNull_) target = copy_;
                    continue;
                }
                if (lineEndFlag_ || skipBlanks() == LE) {
                    if (continueAfterLineEnd()) break;
                }
            }
            readItem(target);
        }
        copiesLeft_ = 0;
        if (!lineEndFlag_) discardLine();
    }

    std::string_view bytes_;
    std::size_t pos_;
    Kind kind_;
    std::vector<Value>& targets_;
    int la_ = NONE;
    bool lineEndFlag_ = false;
    bool comma_ = false;
    bool done_ = false;
    std::int64_t copiesLeft_ = 0;
    bool copyNull_ = false;
    Value copy_;
    int item_ = 0;
};

// ---------------------------------------------------------------------------
// The checks.

[[noreturn]] void fail(std::string_view input, int answer, const std::string& what) {
    std::fprintf(stderr, "answer %d: %s\ninput (%zu bytes):", answer, what.c_str(), input.size());
    for (const char c : input) std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

// Is message one of the seven, with an item number 1..targets where it has one,
// or the failure of an item that outgrew the memory?
bool knownMessage(const std::string& message, int targets) {
    if (message == "End of file" || message == "Range error during floating point read"
        || message == "Out of memory")
        return true;
    const char* const numberedMessages[] = {
        "Bad real number in item %d of list input",
        "Bad integer for item %d in list input",
        "Integer overflow while reading item %d",
        "Zero repeat count in item %d of list input",
        "Repeat count overflow in item %d of list input",
    };
    for (const char* pattern : numberedMessages) {
        for (int item = 1; item <= targets; ++item) {
            if (message == numbered(pattern, item)) return true;
        }
    }
    return false;
}

std::string show(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (%a)", x, x);
    return text;
}

// Reads one answer both ways and compares; returns false when the dialogue
// ends here (a failure).
template <typename T>
bool checkAnswer(std::string_view input, CountingSource& source, int answer, std::size_t count) {
    constexpr bool real = std::is_same_v<T, double>;
    // Distinct finite starting values, so a target left alone is seen as such.
    std::vector<T> targets(count);
    std::vector<Value> expected(count);
    for (std::size_t t = 0; t < count; ++t) {
        if constexpr (real) {
            targets[t] = -7654.25 - static_cast<double>(t);
        } else {
            targets[t] = -7654 - static_cast<std::int32_t>(t);
        }
    }

    const std::size_t start = source.position();
    source.clearMisses();
    const vandrolik::AnswerOutcome got = vandrolik::readAnswer(source, std::span<T>(targets));
    SecondReading second(input, start, real ? Kind::real : Kind::integer, expected);
    const Outcome want = second.run();

    if (!got.ok() && !knownMessage(got.failure, static_cast<int>(count)))
        fail(input, answer, "unknown failure message \"" + got.failure + "\"");
    if (got.failure != want.failure)
        fail(input, answer,
             "outcome \"" + got.failure + "\", the second reading gives \"" + want.failure + "\"");
    const bool endOfFile = got.failure == "End of file";
    if (source.missesAtEnd() != (endOfFile ? 1 : 0))
        fail(input, answer,
             "asked " + std::to_string(source.missesAtEnd()) + " times past the end, outcome \""
                 + got.failure + "\"");
    if (source.position() != want.position)
        fail(input, answer,
             "stopped at byte " + std::to_string(source.position()) + ", the second reading at "
                 + std::to_string(want.position));

    for (std::size_t t = 0; t < count; ++t) {
        const std::string where = "target " + std::to_string(t + 1) + ": ";
        if constexpr (real) {
            const double x = targets[t];
            if (got.ok() && !std::isfinite(x))
                fail(input, answer, where + "not finite: " + show(x));
            const double wantX =
                expected[t].assigned ? expected[t].real : -7654.25 - static_cast<double>(t);
            const bool same = vandrolik::test::sameBits(x, wantX)
                              || (expected[t].pointAloneMantissa && x == 0 && wantX == 0);
            if (!same)
                fail(input, answer, where + show(x) + ", the second reading gives " + show(wantX));
        } else {
            const std::int32_t wantI =
                expected[t].assigned ? expected[t].integer : -7654 - static_cast<std::int32_t>(t);
            if (targets[t] != wantI)
                fail(input, answer,
                     where + std::to_string(targets[t]) + ", the second reading gives "
                         + std::to_string(wantI));
        }
    }
    return got.ok();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CountingSource source(input);
    // The dialogue: J; D1min, D1max, step; D2; E1/D1, E2/D2; eigenvectors.
    checkAnswer<double>(input, source, 1, 1) && checkAnswer<double>(input, source, 2, 3)
        && checkAnswer<double>(input, source, 3, 1) && checkAnswer<double>(input, source, 4, 2)
        && checkAnswer<std::int32_t>(input, source, 5, 1);
    return 0;
}
