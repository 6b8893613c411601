/*
 * Runs the dialogue in a fixed order: J, the sweep range, D2, the two ratios, then the eigenvector
 * switch. Each question copies the current settings into a local array, so an item left empty
 * keeps its value, and the array is copied back only after the whole answer was read. The first
 * failure ends the dialogue, with the settings of the earlier questions already changed.
 */
#include "sweep/ask_questions.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "answers/read_answer.h"
#include "sweep/sweep_points.h"
#include "sweep/terminal_notes.h"

namespace vandrolik {

namespace {

// The questions one after the other, until one fails.
class Dialogue {
public:
    Dialogue(RunOutputs& outputs, ByteSource& in) : outputs_(outputs), in_(in) {}

    // Writes the prompt lines of a question and reads its answer into
    // targets, named for the notes at a terminal.  False when either fails;
    // failure then tells how.
    template <typename T>
    bool ask(int promptStatement, std::initializer_list<std::string_view> lines,
             int answerStatement, std::span<T> targets,
             std::initializer_list<std::string_view> names) {
        // Set ahead of the first write, so the outputs already carry this prompt's statement if a
        // line fails.
        outputs_.consoleStatement = promptStatement;
        for (std::string_view line : lines) {
            if (const std::error_code error = outputs_.console.writeLine(line)) {
                // Where the console collects its lines, the error may come from bytes of an
                // earlier prompt; it is reported at the prompt whose write met it.
                failure = outputFailure(promptStatement, error);
                return false;
            }
        }
        const AnswerOutcome outcome = readAnswer(in_, targets);
        if (!outcome.ok()) {
            failure = failureWithMessage(answerStatement, outcome.failure);
            return false;
        }
        notes.afterAnswer(names, std::span<const T>(targets), outcome);
        return true;
    }

    const TerminalNotes notes;
    std::optional<RunFailure> failure;

private:
    RunOutputs& outputs_;
    ByteSource& in_;
};

}  // namespace

std::optional<RunFailure> askQuestions(RunOutputs& outputs, ByteSource& in, SweepSettings& s) {
    Dialogue d(outputs, in);
    double j[] = {s.J};
    if (!d.ask<double>(statement::promptJ, {" Enter the value for J (cm-1) :"}, statement::answerJ,
                       j, {"J"})) {
        return d.failure;
    }
    s.J = j[0];

    // With 0, 10 and 1 in the settings, the answer "5,,0.5" gives 5, 10 and 0.5: the empty item
    // leaves D1max alone.
    double range[] = {s.D1min, s.D1max, s.step};
    if (!d.ask<double>(statement::promptSweep,
                       {" Enter values for D1min, D1max (cm-1), and  the step size :"},
                       statement::answerSweep, range, {"D1min", "D1max", "step"})) {
        return d.failure;
    }
    s.D1min = range[0];
    s.D1max = range[1];
    s.step = range[2];
    // sweepEnds takes the range from s, so the three values are stored first; a refused range
    // therefore stays in the settings when the failure is returned.
    if (!sweepEnds(s)) {
        return failureWithMessage(statement::answerSweep,
                                  "Sweep from D1min to D1max does not end with this step size");
    }
    d.notes.afterSweepRange(s);

    double d2[] = {s.D2};
    if (!d.ask<double>(statement::promptD2, {" Enter value for D2 (cm-1):"}, statement::answerD2,
                       d2, {"D2"})) {
        return d.failure;
    }
    s.D2 = d2[0];
    d.notes.afterD2();

    double ratios[] = {s.ratioE1D1, s.ratioE2D2};
    if (!d.ask<double>(statement::promptRatios, {" Enter values for E1/D1 and E2/D2:"},
                       statement::answerRatios, ratios, {"E1/D1", "E2/D2"})) {
        return d.failure;
    }
    s.ratioE1D1 = ratios[0];
    s.ratioE2D2 = ratios[1];

    // The 32-bit element type selects the integer overload of readAnswer.
    std::int32_t matz[] = {s.matz};
    if (!d.ask<std::int32_t>(statement::promptEigenvectors,
                             {" Do you want to see the eigenvectors?", " (1 = yes, 0 = no):"},
                             statement::answerEigenvectors, matz, {"eigenvectors"})) {
        return d.failure;
    }
    s.matz = matz[0];
    return std::nullopt;
}

}  // namespace vandrolik
