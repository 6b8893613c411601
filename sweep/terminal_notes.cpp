#include "sweep/terminal_notes.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "sweep/sweep_points.h"
#include "tables/buffered_file.h"
#include "tables/format_exp_field.h"

namespace vandrolik {

namespace {

// The shortest text that reads back as x.
std::string shortest(double x) {
    std::array<char, 32> text{};
    char* const end = std::to_chars(text.data(), text.data() + text.size(), x).ptr;
    return {text.data(), end};
}

// Text the user typed, fit for one line of a terminal: blanks at both ends
// dropped, control characters shown as '?', and a cut shown as "...".  A cut
// may have split a multi-byte character, whose bytes before the cut are
// dropped too.
std::string typedText(std::string_view text, bool cut) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    if (cut) {
        while (!text.empty() && static_cast<unsigned char>(text.back()) >= 0x80) {
            text.remove_suffix(1);
        }
    } else {
        while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    }
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    if (cut) shown += "...";
    return shown;
}

// The exponent e of the field 0.dddddd x 10^e in which the tables show x:
// "E+ee" or "+eee" in the last four columns.
int fieldExponent(double x) {
    std::array<char, expFieldWidth> field{};
    formatExpField(x, field.data());
    const std::string_view exponent(field.data() + expFieldWidth - 4, 4);
    const std::string_view digits = exponent.front() == 'E' ? exponent.substr(1) : exponent;
    int e = 0;
    std::from_chars(digits.data() + 1, digits.data() + digits.size(), e);
    return digits.front() == '-' ? -e : e;
}

void show(const std::string& note) {
    const std::string line = "Note: " + note + "\n";
    (void)writeAll(STDERR_FILENO, line.data(), line.size());
}

// Whether dropped text holds a value, or only separators.
bool holdsAValue(std::string_view text) {
    return text.find_first_not_of(" \t\r,") != std::string_view::npos;
}

// A comma or a blank separates values, so "0,5" is the value 0 and then a
// 5, which a one-value answer drops with the rest of its line and a
// two-value answer takes as its second value.  Either way the run goes on
// with numbers the user did not mean; the note says what was read.
void answerNote(std::initializer_list<std::string_view> names, std::span<const std::string> values,
                const AnswerOutcome& outcome) {
    const bool dropped = holdsAValue(outcome.unread);
    if (!dropped && !outcome.commaBetweenDigits) return;
    std::string read;
    std::size_t i = 0;
    for (const std::string_view name : names) {
        if (i > 0) read += ", ";
        read += std::string(name) + " = " + values[i++];
    }
    if (dropped) {
        show("read " + read + " and dropped \"" + typedText(outcome.unread, outcome.unreadCut)
             + "\": a comma or a blank separates values, and the decimal point is \".\".");
    } else {
        show("read " + read
             + ": a comma between two digits separates two values; the decimal point is \".\".");
    }
}

}  // namespace

TerminalNotes::TerminalNotes()
    : enabled_(::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1) {}

void TerminalNotes::afterAnswer(std::initializer_list<std::string_view> names,
                                std::span<const double> values,
                                const AnswerOutcome& outcome) const {
    if (!enabled_) return;
    std::vector<std::string> shown;
    for (const double v : values) shown.push_back(shortest(v));
    answerNote(names, shown, outcome);
}

void TerminalNotes::afterAnswer(std::initializer_list<std::string_view> names,
                                std::span<const std::int32_t> values,
                                const AnswerOutcome& outcome) const {
    if (!enabled_) return;
    std::vector<std::string> shown;
    for (const std::int32_t v : values) shown.push_back(std::to_string(v));
    answerNote(names, shown, outcome);
}

void TerminalNotes::afterD2() const {
    if (!enabled_) return;
    show("the D2 answer is not used: D2 takes the value of D1 at every sweep point.");
}

// The tables show D1 to six significant digits, so a step below one unit of
// the sixth digit of the largest |D1| of the sweep gives neighbouring points
// there the same printed D1, and their records look like one point twice.
void TerminalNotes::afterSweepRange(const SweepSettings& s) const {
    // The sweep ends: D1min > D1max, or a positive step.
    if (!enabled_) return;
    if (s.D1min > s.D1max) {
        show(
            "D1min > D1max, so the sweep has no point: no table is written, and the old"
            " tables are left as they were.");
        return;
    }
    if (sweepPointCount(s) < 2) return;  // no neighbours
    const double largest = std::fmax(std::fabs(s.D1min), std::fabs(s.D1max));
    const std::string unit = "1e" + std::to_string(fieldExponent(largest) - 6);
    if (s.step < std::strtod(unit.c_str(), nullptr)) {
        show("the step is below " + unit + ", one unit of the sixth digit of D1 = "
             + shortest(largest) + " in the tables: neighbouring points print the same D1 there.");
    }
}

}  // namespace vandrolik
