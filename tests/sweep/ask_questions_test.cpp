// The dialogue on its own: the answers from memory, the prompts through a
// pipe, and a failure returned as the statement and message of its report.
#include "sweep/ask_questions.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "answers/byte_source.h"
#include "support/dialogue_prompts.h"
#include "sweep/run_outputs.h"

namespace vandrolik {
namespace {

using test::prompts;

struct Dialogue {
    std::optional<RunFailure> failure;
    std::string prompts;       // what the dialogue wrote to its console
    std::size_t consumed = 0;  // bytes of the input read
    SweepSettings settings;
};

// The dialogue on input; its console is a pipe, read once it is written out.
Dialogue converse(std::string_view input) {
    int console[2];
    if (::pipe(console) != 0) throw std::runtime_error("pipe");
    Dialogue d;
    MemoryByteSource in(input);
    {
        RunOutputs outputs(console[1]);
        d.failure = askQuestions(outputs, in, d.settings);
        EXPECT_FALSE(outputs.console.flush());
    }
    ::close(console[1]);
    char bytes[4096];
    for (ssize_t n; (n = ::read(console[0], bytes, sizeof bytes)) > 0;) {
        d.prompts.append(bytes, static_cast<std::size_t>(n));
    }
    ::close(console[0]);
    d.consumed = in.consumed();
    return d;
}

struct FailureCase {
    const char* name;
    std::string input;
    std::size_t questions;  // prompted before the failure
    int statement;
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class DialogueFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DialogueFailures, StopAtTheFailingAnswerWithItsStatementAndMessage) {
    const FailureCase& c = GetParam();
    const Dialogue d = converse(c.input);
    ASSERT_TRUE(d.failure.has_value());
    EXPECT_EQ(d.failure->statement, c.statement);
    EXPECT_EQ(d.failure->message(), c.message);
    EXPECT_EQ(d.prompts, prompts(c.questions));
}

const std::string neverEnds = "Sweep from D1min to D1max does not end with this step size";

INSTANTIATE_TEST_SUITE_P(
    Answers, DialogueFailures,
    ::testing::Values(
        FailureCase{"BadSweepRange", "0\n0 x 1\n", 2, 47,
                    "Bad real number in item 2 of list input"},
        FailureCase{"BadD2", "0\n0 0 1\nq\n", 3, 50, "Bad real number in item 1 of list input"},
        FailureCase{"BadRatios", "0\n0 0 1\n0\n0 ;\n", 4, 53,
                    "Bad real number in item 2 of list input"},
        FailureCase{"BadEigenvectorAnswer", "0\n0 0 1\n0\n0 0\n1.0\n", 5, 63,
                    "Bad integer for item 1 in list input"},
        FailureCase{"EndOfFileAtJ", "", 1, 43, "End of file"},
        FailureCase{"EndOfFileAtSweepRange", "0\n", 2, 47, "End of file"},
        FailureCase{"EndOfFileAtD2", "0\n0 0 1\n", 3, 50, "End of file"},
        FailureCase{"EndOfFileAtRatios", "0\n0 0 1\n0\n", 4, 53, "End of file"},
        FailureCase{"EndOfFileAtEigenvectorAnswer", "0\n0 0 1\n0\n0 0\n", 5, 63, "End of file"},
        FailureCase{"LastLineWithoutLineEnd", "0\n0 0 1\n0\n0 0\n0", 5, 63, "End of file"},
        // Sweeps that would never end are refused at their answer.
        FailureCase{"ZeroStep", "0\n0 1 0\n", 2, 47, neverEnds},
        FailureCase{"NegativeStep", "0\n0 0 -1\n", 2, 47, neverEnds},
        FailureCase{"TooManyPoints", "0\n0 1 1e-300\n", 2, 47, neverEnds},
        FailureCase{"StepLostInRounding", "0\n1e300 1e300 1\n", 2, 47, neverEnds}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dialogue, InputCutAtEveryByteEndsWithEndOfFileAtTheAnswerItCuts) {
    // One dialogue with a blank line, commas, a CR LF, a repeat and a slash.
    const std::vector<std::string> answerTexts = {"1.5\n", "\n0, 0.5 ,0.25\n", "2*0 /\n",
                                                  "0.1 0.2\r\n", "1\n"};
    const int statements[] = {43, 47, 50, 53, 63};
    std::string input;
    std::vector<std::size_t> ends;
    ends.reserve(std::size(answerTexts));
    for (const auto& text : answerTexts) ends.push_back((input += text).size());

    const Dialogue complete = converse(input);
    ASSERT_FALSE(complete.failure.has_value()) << complete.failure->message();
    const SweepSettings& s = complete.settings;
    EXPECT_EQ(s.J, 1.5);
    EXPECT_EQ(s.D1min, 0);
    EXPECT_EQ(s.D1max, 0.5);
    EXPECT_EQ(s.step, 0.25);
    EXPECT_EQ(s.ratioE1D1, 0.1);
    EXPECT_EQ(s.ratioE2D2, 0.2);
    EXPECT_EQ(s.matz, 1);
    for (std::size_t cut = 0; cut < input.size(); ++cut) {
        SCOPED_TRACE("input cut after " + std::to_string(cut) + " bytes");
        const Dialogue d = converse(std::string_view(input).substr(0, cut));
        std::size_t answer = 0;
        while (ends[answer] <= cut) ++answer;
        ASSERT_TRUE(d.failure.has_value());
        EXPECT_EQ(d.failure->statement, statements[answer]);
        EXPECT_EQ(d.failure->message(), "End of file");
        EXPECT_EQ(d.prompts, prompts(answer + 1));
    }
}

TEST(Dialogue, ReadsEachAnswerUpToItsLineEndAndNoFurther) {
    // The rest of the sweep's line is discarded; the bytes after the last
    // answer are left for whatever reads next.
    const std::string answers = "2\n-1 1 0.5 9 9\n3\n0.1 0.2\n0\n";
    const Dialogue d = converse(answers + "left over");
    ASSERT_FALSE(d.failure.has_value()) << d.failure->message();
    EXPECT_EQ(d.consumed, answers.size());
    EXPECT_EQ(d.prompts, prompts(5));
    EXPECT_EQ(d.settings.D1min, -1);
    EXPECT_EQ(d.settings.D1max, 1);
    EXPECT_EQ(d.settings.step, 0.5);
    EXPECT_EQ(d.settings.D2, 3);
    EXPECT_EQ(d.settings.matz, 0);
}

}  // namespace
}  // namespace vandrolik
