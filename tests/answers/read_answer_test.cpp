#include "answers/read_answer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "answers/byte_source.h"

namespace vandrolik {
namespace {

// Every target holds this before its answer, so a target that got no value
// is told apart from one that got a value.
constexpr double u = 99;

enum class Kind { real, integer };

struct Answer {
    AnswerOutcome outcome;
    std::array<double, 3> values;
};

// Reads one answer of `count` targets of the given kind, all starting at u.
Answer readOne(ByteSource& in, Kind kind, std::size_t count) {
    Answer a;
    a.values.fill(u);
    if (kind == Kind::real) {
        a.outcome = readAnswer(in, std::span<double>(a.values.data(), count));
    } else {
        std::array<std::int32_t, 3> ints;
        ints.fill(static_cast<std::int32_t>(u));
        a.outcome = readAnswer(in, std::span<std::int32_t>(ints.data(), count));
        for (std::size_t i = 0; i < ints.size(); ++i) a.values[i] = ints[i];
    }
    return a;
}

// The input with its control bytes spelled out, for the failure messages.
std::string visible(std::string_view bytes) {
    std::string s;
    for (const char c : bytes) {
        if (c == '\n')
            s += " LF ";
        else if (c == '\r')
            s += " CR ";
        else
            s += c;
    }
    return s;
}

// One answer: its input, its targets, what they hold afterwards (also after
// a failure: those before the failing item may have new values), the
// failure message ("" for success) and the bytes left for the next answer.
struct Case {
    std::string_view input;
    Kind kind;
    std::size_t count;
    std::array<double, 3> values;
    std::string_view failure;
    std::string_view rest;
};

void expectAnswer(const Case& c) {
    SCOPED_TRACE("input \"" + visible(c.input) + "\"");
    MemoryByteSource in(c.input);
    const Answer a = readOne(in, c.kind, c.count);
    EXPECT_EQ(a.outcome.failure, c.failure);
    for (std::size_t i = 0; i < c.count; ++i)
        EXPECT_EQ(a.values[i], c.values[i]) << "target " << i + 1;
    EXPECT_EQ(visible(in.rest()), visible(c.rest)) << "bytes left for the next answer";
}

constexpr Kind R = Kind::real;
constexpr Kind I = Kind::integer;
constexpr std::string_view badReal1 = "Bad real number in item 1 of list input";
constexpr std::string_view eof = "End of file";

// The behaviours of one answer: separators, null values, line ends, the
// slash, repeats, the value syntax and every failure.
const Case edgeCases[] = {
    {"1.5\n", R, 1, {1.5}, "", ""},
    {"1.5 7 8\n", R, 1, {1.5}, "", ""},
    {"\n\n1.5\n", R, 1, {1.5}, "", ""},
    {",\n", R, 1, {u}, "", ""},
    {"0 1\n0.25\n", R, 3, {0, 1, 0.25}, "", ""},
    {"0,,0.25\n", R, 3, {0, u, 0.25}, "", ""},
    {"0,\n,0.25\n", R, 3, {0, u, 0.25}, "", ""},
    {"0\n,0.25 1\n", R, 3, {0, 0.25, 1}, "", ""},
    {",5 6 7\n", R, 3, {u, 5, 6}, "", ""},
    {"\n,5 6 7\n", R, 3, {5, 6, 7}, "", ""},
    {"1 /\n", R, 3, {1, u, u}, "", ""},
    {"/\n", R, 3, {u, u, u}, "", ""},
    {"3*0.5\n", R, 3, {0.5, 0.5, 0.5}, "", ""},
    {"2*5 /\n", R, 3, {5, u, u}, "", ""},
    {"2*\n7\n", R, 3, {u, u, 7}, "", ""},
    {"1 , 2 , 3\n", R, 3, {1, 2, 3}, "", ""},
    {"1,2,\n3\n", R, 3, {1, 2, 3}, "", ""},
    {"1,5\n", R, 1, {1}, "", ""},
    {"1.5+3\n", R, 1, {1500}, "", ""},
    {"1.5d-3\n", R, 1, {0.0015}, "", ""},
    {"-.5\n", R, 1, {-0.5}, "", ""},
    {".\n", R, 1, {0}, "", ""},
    {"1.5\r\n", R, 1, {1.5}, "", ""},
    {"1.5q3\n", R, 1, {u}, badReal1, ""},
    {"+\n5\n", R, 1, {u}, badReal1, "5\n"},
    {".5*2\n", R, 1, {u}, badReal1, ""},
    {"abc", R, 1, {u}, eof, ""},
    {"1\n/\n5 6\n", R, 3, {1, u, u}, "", "5 6\n"},
    {"0\n,\n,0.25 1\n", R, 3, {0, 0.25, 1}, "", ""},
    {"1 x 3\n", R, 3, {1, u, u}, "Bad real number in item 2 of list input", ""},
    {"1;2\n", R, 1, {u}, badReal1, ""},
    {"1e400\n", R, 1, {u}, "Range error during floating point read", ""},
    {"0*1\n", R, 3, {u, u, u}, "Zero repeat count in item 1 of list input", "1\n"},
    {"200000000*1\n", R, 1, {1}, "", ""},
    {"200000001*1\n", R, 1, {u}, "Repeat count overflow in item 1 of list input", "1\n"},
    {"1\n", I, 1, {1}, "", ""},
    {"2*1\n", I, 1, {1}, "", ""},
    {"2*\n", I, 1, {u}, "", ""},
    {"-2147483647\n", I, 1, {-2147483647}, "", ""},
    {"2147483648\n", I, 1, {u}, "Integer overflow while reading item 1", ""},
    {"1.0\n", I, 1, {u}, "Bad integer for item 1 in list input", ""},
    {"yes\n", I, 1, {u}, "Bad integer for item 1 in list input", ""},
    {"1.5", R, 1, {u}, eof, ""},
    {"1 2\n", R, 3, {1, 2, u}, eof, ""},
    {"", R, 1, {u}, eof, ""},
};

TEST(ReadAnswer, EdgeCases) {
    for (const Case& c : edgeCases) expectAnswer(c);
}

// Syntax and counting rules beyond the table above, each one a way the
// scanner or the item numbering can go wrong.
const Case syntaxCases[] = {
    // Every exponent form, and a mantissa point in every place.
    {"1E2 1e+2 1D-2\n", R, 3, {100, 100, 0.01}, "", ""},
    {"1.e2 .5e1 +.25\n", R, 3, {100, 5, 0.25}, "", ""},
    {".e5 -. 7.\n", R, 3, {0, 0, 7}, "", ""},
    {"\t-1.5\t,\t2\t\n", R, 2, {-1.5, 2}, "", ""},
    // Texts that stop short or go on wrongly; the line goes with them
    // unless the failing character is the line end.
    {"1e\n9\n", R, 1, {u}, badReal1, "9\n"},
    {"1e+ 9\n8\n", R, 1, {u}, badReal1, "8\n"},
    {"- 5\n", R, 1, {u}, badReal1, ""},
    {"1.5.2 9\n8\n", R, 1, {u}, badReal1, "8\n"},
    {"1e5.0\n", R, 1, {u}, badReal1, ""},
    {"1e2e3\n", R, 1, {u}, badReal1, ""},
    {"inf\n", R, 1, {u}, badReal1, ""},
    {"nan\n", R, 1, {u}, badReal1, ""},
    {"1q\n", R, 1, {u}, badReal1, ""},
    {"-2*1\n", R, 1, {u}, badReal1, ""},
    {"1e2*1\n", R, 1, {u}, badReal1, ""},
    {"2**1\n", R, 1, {u}, badReal1, ""},
    {"2*3*4\n", R, 1, {u}, badReal1, ""},
    {"+\r\n5\n", R, 1, {u}, badReal1, "5\n"},
    // Repeats: signed values, counts of any length, copies spread over
    // lines and dropped at the end, and copies counted as items.
    {"2*-1.5 3\n", R, 3, {-1.5, -1.5, 3}, "", ""},
    {"00000000000000000000002*4\n", R, 2, {4, 4}, "", ""},
    {"99999999999999999999*1\n", R, 1, {u}, "Repeat count overflow in item 1 of list input", "1\n"},
    {"2*1\n5\n", R, 3, {1, 1, 5}, "", ""},
    {"2*1 5\n", R, 1, {1}, "", ""},
    {"2*1 x\n", R, 3, {1, 1, u}, "Bad real number in item 3 of list input", ""},
    {"1 0*2\n", R, 3, {1, u, u}, "Zero repeat count in item 2 of list input", "2\n"},
    {"2*,5\n", R, 3, {u, u, 5}, "", ""},
    {"2*/\n", R, 3, {u, u, u}, "", ""},
    // Line ends between values, a slash after one, and a second comma
    // after a line end.
    {"1\n\n\n2 3\n", R, 3, {1, 2, 3}, "", ""},
    {"\n/ 5\n6\n", R, 2, {u, u}, "", "6\n"},
    {"\n, ,5\n", R, 1, {u}, "", ""},
    {"1\n,,5 6\n", R, 3, {1, u, 5}, "", ""},
    // Integers: the limits, signs, and what an integer does not accept.
    {"2147483647\n", I, 1, {2147483647}, "", ""},
    {"-2147483648\n", I, 1, {u}, "Integer overflow while reading item 1", ""},
    {"+5\n", I, 1, {5}, "", ""},
    {"2*-7\n", I, 1, {-7}, "", ""},
    {"1e5\n", I, 1, {u}, "Bad integer for item 1 in list input", ""},
    {"-\n3\n", I, 1, {u}, "Bad integer for item 1 in list input", "3\n"},
    {",\n", I, 1, {u}, "", ""},
    // End of input in the middle of things.
    {"2*", R, 2, {u, u}, eof, ""},
    {"1,", R, 2, {u, u}, eof, ""},
    {"1 /", R, 2, {1, u}, eof, ""},
    {"1q", R, 1, {u}, eof, ""},
    {"\n\n", R, 1, {u}, eof, ""},
};

TEST(ReadAnswer, ValueSyntaxRepeatsAndItemNumbers) {
    for (const Case& c : syntaxCases) expectAnswer(c);
}

// A CR that does not begin a CR LF is a blank.  Deciding that reads the
// byte after it, which must stay part of the answer and nothing beyond it.
const Case loneCrCases[] = {
    {"1.5\r2\n", R, 2, {1.5, 2}, "", ""},
    {"\r1.5\r\r\n7\n", R, 1, {1.5}, "", "7\n"},
    {"1\r,\r2\r\n", R, 2, {1, 2}, "", ""},
    {"1\r\r\n2\r\n", R, 2, {1, 2}, "", ""},
    {"1.5\r", R, 1, {u}, eof, ""},
    // The CR is the failing character, not a line end: its line goes.
    {"+\r5\n6\n", R, 1, {u}, badReal1, "6\n"},
};

TEST(ReadAnswer, LoneCarriageReturnIsABlank) {
    for (const Case& c : loneCrCases) expectAnswer(c);
}

// The platform's conversion reports a range error for a result that is not
// a normal double: overflow, and underflow to a subnormal or to zero.
const Case rangeCases[] = {
    {"1e-310\n", R, 1, {u}, "Range error during floating point read", ""},
    {"4.9e-324\n", R, 1, {u}, "Range error during floating point read", ""},
    {"1e-400\n", R, 1, {u}, "Range error during floating point read", ""},
    {"-1.8e308\n", R, 1, {u}, "Range error during floating point read", ""},
    {"2.2250738585072014e-308\n", R, 1, {2.2250738585072014e-308}, "", ""},
    {"1.7976931348623157e308\n", R, 1, {1.7976931348623157e308}, "", ""},
    // A point-alone mantissa converts to 0 whatever its exponent.
    {".e-999\n", R, 1, {0}, "", ""},
};

TEST(ReadAnswer, ResultsThatAreNotNormalDoublesAreRangeErrors) {
    for (const Case& c : rangeCases) expectAnswer(c);
}

// Several answers read from one source: each ends where the next begins.
struct Step {
    Kind kind;
    std::size_t count;
    std::array<double, 3> values;
    std::string_view failure;
};

struct Sequence {
    std::string_view input;
    std::vector<Step> steps;  // the last one meets the end of the input
};

const Sequence sequences[] = {
    // A slash on a line of its own ends the answer with that line.
    {"1\n/\n5 6\n", {{R, 3, {1, u, u}, ""}, {R, 2, {5, 6}, ""}, {R, 1, {u}, eof}}},
    // Values after the last target are never seen by the next answer.
    {"1.5 7 8\n2\r\n", {{R, 1, {1.5}, ""}, {R, 1, {2}, ""}, {R, 1, {u}, eof}}},
    // A syntax failure takes the rest of its line; one on the line end
    // takes nothing more.
    {"1.5q3 9\n4\n", {{R, 1, {u}, badReal1}, {R, 1, {4}, ""}, {R, 1, {u}, eof}}},
    {"+\n5\n", {{R, 1, {u}, badReal1}, {R, 1, {5}, ""}, {R, 1, {u}, eof}}},
    // A whole dialogue: an empty answer, a slash mid-line, and a lone comma
    // leaving the integer as it was.
    {",\n0 0 1\n5 /\n0 0\n,\n",
     {{R, 1, {u}, ""},
      {R, 3, {0, 0, 1}, ""},
      {R, 1, {5}, ""},
      {R, 2, {0, 0}, ""},
      {I, 1, {u}, ""},
      {I, 1, {u}, eof}}},
};

TEST(ReadAnswer, ConsecutiveAnswersShareOneSource) {
    for (const Sequence& s : sequences) {
        SCOPED_TRACE("input \"" + visible(s.input) + "\"");
        MemoryByteSource in(s.input);
        for (std::size_t k = 0; k < s.steps.size(); ++k) {
            SCOPED_TRACE("answer " + std::to_string(k + 1));
            const Step& step = s.steps[k];
            const Answer a = readOne(in, step.kind, step.count);
            EXPECT_EQ(a.outcome.failure, step.failure);
            for (std::size_t i = 0; i < step.count; ++i) EXPECT_EQ(a.values[i], step.values[i]);
        }
    }
}

// What an answer leaves unread on its last line, and the decimal comma, as
// the reader reports them for the notes at a terminal: the discarded text as
// typed (the values of the case are the targets afterwards, unchanged by the
// report), nothing for what the next answer reads, and a comma between
// digits only where the two digits and the comma are adjacent.
struct UnreadCase {
    std::string_view input;
    Kind kind;
    std::size_t count;
    std::array<double, 3> values;
    std::string_view unread;
    bool commaBetweenDigits;
};

const UnreadCase unreadCases[] = {
    {"0,5\n", R, 1, {0}, "5", true},
    {"0,1\n", R, 2, {0, 1}, "", true},
    {"0 1 0,001\n", R, 3, {0, 1, 0}, "001", true},
    {"1,0\n", I, 1, {1}, "0", true},
    {"1.5 7 8\n", R, 1, {1.5}, "7 8", false},
    {"1, 5 \r\n", R, 1, {1}, "5 ", false},
    {"2*0.1 9\n", R, 2, {0.1, 0.1}, "9", false},
    {"1 /  junk\n", R, 3, {1, u, u}, "  junk", false},
    {"\n/ 5\n", R, 1, {u}, " 5", false},
    {"12,\n34\n", R, 2, {12, 34}, "", false},
    {"1 2 3\n", R, 3, {1, 2, 3}, "", false},
    {"1\n2,5\n", R, 1, {1}, "", false},  // the next answer's line is not looked at
    {"1 ,5\n", R, 1, {1}, "5", false},
};

TEST(ReadAnswer, ReportsWhatTheLastLineLeftUnreadAndADecimalComma) {
    for (const UnreadCase& c : unreadCases) {
        SCOPED_TRACE("input \"" + visible(c.input) + "\"");
        MemoryByteSource in(c.input);
        const Answer a = readOne(in, c.kind, c.count);
        ASSERT_TRUE(a.outcome.ok()) << a.outcome.failure;
        for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(a.values[i], c.values[i]);
        EXPECT_EQ(visible(a.outcome.unread), visible(c.unread));
        EXPECT_FALSE(a.outcome.unreadCut);
        EXPECT_EQ(a.outcome.commaBetweenDigits, c.commaBetweenDigits);
    }
}

TEST(ReadAnswer, KeepsOnlyTheBeginningOfALongUnreadRest) {
    const std::string rest = "7 " + std::string(100000, 'x');
    const std::string input = "1.5 " + rest + "\n2\n";
    MemoryByteSource in(input);
    const Answer a = readOne(in, R, 1);
    ASSERT_TRUE(a.outcome.ok());
    EXPECT_EQ(a.outcome.unread, rest.substr(0, 64));
    EXPECT_TRUE(a.outcome.unreadCut);
    EXPECT_EQ(in.rest(), "2\n");
}

// Inputs far from any answer a person types: the reader must end every
// answer in one of its outcomes, in time linear in the input.

constexpr std::string_view messages[] = {
    "Bad real number in item %d of list input",
    "Bad integer for item %d in list input",
    "Integer overflow while reading item %d",
    "Zero repeat count in item %d of list input",
    "Repeat count overflow in item %d of list input",
    "Range error during floating point read",
    "End of file",
};

// True if failure is one of the messages, with an item number from 1 to count.
bool isKnownFailure(std::string_view failure, std::size_t count) {
    const std::size_t at = failure.find_first_of("0123456789");
    if (at == std::string_view::npos) {
        return std::ranges::any_of(messages, [&](std::string_view m) {
            return failure == m && m.find("%d") == std::string_view::npos;
        });
    }
    std::size_t end = at;
    unsigned long item = 0;
    while (end < failure.size() && std::isdigit(static_cast<unsigned char>(failure[end])) != 0) {
        item = item * 10 + static_cast<unsigned long>(failure[end++] - '0');
    }
    if (item < 1 || item > count) return false;
    std::string pattern(failure.substr(0, at));
    pattern += "%d";
    pattern += failure.substr(end);
    return std::ranges::any_of(messages, [&](std::string_view m) { return pattern == m; });
}

// Random byte strings, drawn mostly from the characters that matter to the
// syntax (so that they get far into it) and otherwise from all 256 bytes:
// NUL, bytes above 0x7F and lone CRs included.  Answers are read until the
// input ends.  Each answer must consume at least one byte, a successful one
// must end just after an LF, a failure must be one of the messages, and no
// target may receive a value that is not finite.
TEST(ReadAnswerBadInput, ArbitraryBytesEndInAKnownOutcome) {
    // Digits, blanks and line ends weigh more: answers that succeed need them.
    static constexpr char syntax[] =
        "0123456789012345678901234567890123456789   \n\n+-.eEdDq*,/ \t\r\n;x";
    std::mt19937 rng(20261216);
    std::uniform_int_distribution<int> length(0, 60), pick(0, sizeof syntax - 2), anyByte(0, 255),
        percent(0, 99);
    int answers = 0, successes = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        std::string bytes(static_cast<std::size_t>(length(rng)), '\0');
        for (char& b : bytes) {
            b = percent(rng) < 80 ? syntax[pick(rng)] : static_cast<char>(anyByte(rng));
        }
        SCOPED_TRACE("input \"" + visible(bytes) + "\"");
        MemoryByteSource in(bytes);
        for (std::size_t k = 0;; ++k) {
            ASSERT_LE(k, bytes.size()) << "more answers than bytes";
            const Kind kind = k % 2 == 0 ? Kind::real : Kind::integer;
            const std::size_t count = 1 + k % 3;
            const std::size_t before = in.consumed();
            const Answer a = readOne(in, kind, count);
            ++answers;
            for (std::size_t i = 0; i < count; ++i) ASSERT_TRUE(std::isfinite(a.values[i]));
            if (a.outcome.ok()) {
                ++successes;
                ASSERT_GT(in.consumed(), before);
                ASSERT_EQ(bytes[in.consumed() - 1], '\n');
                continue;
            }
            ASSERT_TRUE(isKnownFailure(a.outcome.failure, count)) << a.outcome.failure;
            if (a.outcome.failure == "End of file") {
                ASSERT_TRUE(in.rest().empty());
                break;
            }
            ASSERT_GT(in.consumed(), before);
        }
    }
    std::printf("%d answers read, %d of them successful\n", answers, successes);
    EXPECT_GT(successes, answers / 20) << "the inputs should reach the successful paths too";
}

// Items of millions of characters, and lines of a million blanks: the text
// of an item grows in one buffer and blanks are skipped one by one, so both
// take time in proportion to their length.
TEST(ReadAnswerBadInput, ItemsOfSeveralMegabytesAndLongBlankLines) {
    constexpr std::size_t mega = 4'000'000;
    const std::string ones(mega, '1'), zeros(mega, '0'), nines(mega, '9');
    const std::string blanks(1'000'000, ' '), crs(1'000'000, '\r'), commas(1'000'000, ',');
    const std::string range = "Range error during floating point read";
    const std::string inputs[] = {
        ones + "\n",          zeros + "1.5\n",      "1." + zeros + "\n",
        "0." + zeros + "1\n", "1e" + zeros + "5\n", zeros + "7\n",
        nines + "\n",         zeros + "3*2\n",      nines + "*1\n",
        blanks + "7\n",       "7" + blanks + "8\n", blanks + "\n" + blanks + "7\n",
        crs + "7\n",          commas + "\n",        blanks,
    };
    const Case cases[] = {
        {inputs[0], R, 1, {u}, range, ""},
        {inputs[1], R, 1, {1.5}, "", ""},
        {inputs[2], R, 1, {1}, "", ""},
        {inputs[3], R, 1, {u}, range, ""},
        {inputs[4], R, 1, {1e5}, "", ""},
        {inputs[5], I, 1, {7}, "", ""},
        {inputs[6], I, 1, {u}, "Integer overflow while reading item 1", ""},
        {inputs[7], R, 3, {2, 2, 2}, "", ""},
        {inputs[8], R, 1, {u}, "Repeat count overflow in item 1 of list input", "1\n"},
        {inputs[9], R, 1, {7}, "", ""},
        {inputs[10], R, 2, {7, 8}, "", ""},
        {inputs[11], R, 1, {7}, "", ""},
        {inputs[12], R, 1, {7}, "", ""},
        {inputs[13], R, 3, {u, u, u}, "", ""},
        {inputs[14], R, 1, {u}, eof, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input of " + std::to_string(c.input.size()) + " bytes beginning \""
                     + visible(c.input.substr(0, 12)) + "\"");
        MemoryByteSource in(c.input);
        const Answer a = readOne(in, c.kind, c.count);
        EXPECT_EQ(a.outcome.failure, c.failure);
        for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(a.values[i], c.values[i]);
        EXPECT_EQ(in.rest(), c.rest);
    }
}

}  // namespace
}  // namespace vandrolik
