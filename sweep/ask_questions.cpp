/*
 * Runs the opening dialogue: each question is prompted, its answer read into a small local array
 * preloaded with the current settings, and the array copied back. An item left empty in an answer
 * therefore keeps the setting it had. Failed reads go to the failure report, which ends the run,
 * so later questions rely on the earlier answers having been accepted.
 */
#include "sweep/ask_questions.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "answers/read_answer.h"
#include "sweep/report_failure.h"
#include "sweep/sweep_points.h"
#include "sweep/terminal_notes.h"

namespace vandrolik {

namespace {

// Writes the prompt lines of one question.
void prompt(RunOutputs& outputs, int statement, std::initializer_list<std::string_view> lines) {
    outputs.consoleStatement = statement;
    for (std::string_view line : lines) {
        if (const int error = outputs.console.writeLine(line)) {
            reportSystemFailure(outputs, statement, error);
        }
    }
}

// Reads the answer into targets, named for the notes at a terminal.
template <typename T>
void answer(RunOutputs& outputs, ByteSource& in, const TerminalNotes& notes, int statement,
            std::span<T> targets, std::initializer_list<std::string_view> names) {
    const AnswerOutcome outcome = readAnswer(in, targets);
    if (!outcome.ok()) reportFailure(outputs, statement, outcome.failure);
    // Runs only after a successful read, so targets hold the final values, including those that
    // empty items left unchanged.
    notes.afterAnswer(names, std::span<const T>(targets), outcome);
}

}  // namespace

void askQuestions(RunOutputs& outputs, ByteSource& in, SweepSettings& s) {
    const TerminalNotes notes;
    prompt(outputs, statement::promptJ, {" Enter the value for J (cm-1) :"});
    double j[] = {s.J};
    answer<double>(outputs, in, notes, statement::answerJ, j, {"J"});
    s.J = j[0];

    prompt(outputs, statement::promptSweep,
           {" Enter values for D1min, D1max (cm-1), and  the step size :"});
    // The array order is the order of typing: "1,,0.5" sets D1min to 1, keeps D1max and sets the
    // step to 0.5.
    double range[] = {s.D1min, s.D1max, s.step};
    answer<double>(outputs, in, notes, statement::answerSweep, range, {"D1min", "D1max", "step"});
    s.D1min = range[0];
    s.D1max = range[1];
    s.step = range[2];
    // Tested after the copy because sweepEnds looks at s, and before the next prompt so that an
    // endless sweep is refused at once.
    if (!sweepEnds(s)) {
        reportFailure(outputs, statement::answerSweep,
                      "Sweep from D1min to D1max does not end with this step size");
    }
    notes.afterSweepRange(s);

    prompt(outputs, statement::promptD2, {" Enter value for D2 (cm-1):"});
    double d2[] = {s.D2};
    answer<double>(outputs, in, notes, statement::answerD2, d2, {"D2"});
    s.D2 = d2[0];
    notes.afterD2();

    prompt(outputs, statement::promptRatios, {" Enter values for E1/D1 and E2/D2:"});
    double ratios[] = {s.ratioE1D1, s.ratioE2D2};
    answer<double>(outputs, in, notes, statement::answerRatios, ratios, {"E1/D1", "E2/D2"});
    s.ratioE1D1 = ratios[0];
    s.ratioE2D2 = ratios[1];

    prompt(outputs, statement::promptEigenvectors,
           {" Do you want to see the eigenvectors?", " (1 = yes, 0 = no):"});
    // The std::int32_t element type selects the integer overload of readAnswer.
    std::int32_t matz[] = {s.matz};
    answer<std::int32_t>(outputs, in, notes, statement::answerEigenvectors, matz, {"eigenvectors"});
    s.matz = matz[0];
}

}  // namespace vandrolik
