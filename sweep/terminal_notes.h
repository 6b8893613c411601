#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "answers/read_answer.h"
#include "sweep/sweep_settings.h"

namespace vandrolik {

// One-line notes on standard error for a person who types the answers at a
// terminal, about answers that read differently from what was probably
// meant: values an answer dropped with the rest of its line (the decimal
// comma of "0,5" reads as 0, then a dropped 5), a comma between two digits
// that split one number into two values, the D2 answer that the sweep never
// uses, a sweep with no point, and a step too fine for the six digits of the
// tables.  The notes appear only when standard input and standard error are
// both terminals; a scripted run never sees them, and they change nothing
// on standard output, in the tables or in the exit status.
class TerminalNotes {
public:
    TerminalNotes();

    // After an answer that was read: its targets' names and values.
    void afterAnswer(std::initializer_list<std::string_view> names, std::span<const double> values,
                     const AnswerOutcome& outcome) const;
    void afterAnswer(std::initializer_list<std::string_view> names,
                     std::span<const std::int32_t> values, const AnswerOutcome& outcome) const;

    // After the D2 answer.
    void afterD2() const;

    // After the sweep answer, for a sweep that ends (sweepEnds).
    void afterSweepRange(const SweepSettings& settings) const;

private:
    bool enabled_;
};

}  // namespace vandrolik
