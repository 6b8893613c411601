#include "sweep/ask_questions.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "answers/read_answer.h"
#include "sweep/report_failure.h"
#include "sweep/sweep_points.h"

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

template <typename T>
void answer(RunOutputs& outputs, ByteSource& in, int statement, std::span<T> targets) {
    const AnswerOutcome outcome = readAnswer(in, targets);
    if (!outcome.ok()) reportFailure(outputs, statement, outcome.failure);
}

}  // namespace

void askQuestions(RunOutputs& outputs, ByteSource& in, SweepSettings& s) {
    prompt(outputs, statement::promptJ, {" Enter the value for J (cm-1) :"});
    double j[] = {s.J};
    answer<double>(outputs, in, statement::answerJ, j);
    s.J = j[0];

    prompt(outputs, statement::promptSweep,
           {" Enter values for D1min, D1max (cm-1), and  the step size :"});
    double range[] = {s.D1min, s.D1max, s.step};
    answer<double>(outputs, in, statement::answerSweep, range);
    s.D1min = range[0];
    s.D1max = range[1];
    s.step = range[2];
    if (!sweepEnds(s)) {
        reportFailure(outputs, statement::answerSweep,
                      "Sweep from D1min to D1max does not end with this step size");
    }

    prompt(outputs, statement::promptD2, {" Enter value for D2 (cm-1):"});
    double d2[] = {s.D2};
    answer<double>(outputs, in, statement::answerD2, d2);
    s.D2 = d2[0];

    prompt(outputs, statement::promptRatios, {" Enter values for E1/D1 and E2/D2:"});
    double ratios[] = {s.ratioE1D1, s.ratioE2D2};
    answer<double>(outputs, in, statement::answerRatios, ratios);
    s.ratioE1D1 = ratios[0];
    s.ratioE2D2 = ratios[1];

    prompt(outputs, statement::promptEigenvectors,
           {" Do you want to see the eigenvectors?", " (1 = yes, 0 = no):"});
    std::int32_t matz[] = {s.matz};
    answer<std::int32_t>(outputs, in, statement::answerEigenvectors, matz);
    s.matz = matz[0];
}

}  // namespace vandrolik
