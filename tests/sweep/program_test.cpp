// The program seen from outside: bytes on standard input, the prompts on
// standard output, the failure report, the exit status and the table files.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "program_runner.h"
#include "support/dialogue_prompts.h"

namespace vandrolik::test {
namespace {

namespace fs = std::filesystem;

std::string record(const std::string& d1, const std::string& value) {
    return " " + d1 + "  " + value + "\r\n";
}

std::string records(const std::string& d1, const std::vector<std::string>& values) {
    std::string text;
    for (const auto& value : values) text += record(d1, value);
    return text;
}

constexpr const char* zero = "0.000000E+00";

// The Zeeman energies 0.093372*M of the sixteen states, sorted.
const std::vector<std::string> zeemanLevels = {
    "-.280116E+00", "-.186744E+00", "-.186744E+00", "-.933720E-01", "-.933720E-01", "-.933720E-01",
    zero,           zero,           zero,           zero,           "0.933720E-01", "0.933720E-01",
    "0.933720E-01", "0.186744E+00", "0.186744E+00", "0.280116E+00"};

// J = 1 alone: the multiplets -4.5J (S = 3), 1.5J, 5.5J and 7.5J (S = 0),
// each split by the field.
const std::vector<std::string> exchangeLevels = {
    "-.478012E+01", "-.468674E+01", "-.459337E+01", "-.450000E+01", "-.440663E+01", "-.431326E+01",
    "-.421988E+01", "0.131326E+01", "0.140663E+01", "0.150000E+01", "0.159337E+01", "0.168674E+01",
    "0.540663E+01", "0.550000E+01", "0.559337E+01", "0.750000E+01"};

const std::string missing = "<missing>";

struct Case {
    const char* name;
    std::string input;
    std::string out;
    std::string err;
    int status;
    std::map<std::string, std::string> files;  // name -> bytes, or missing
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ProgramCases : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramCases, WritesExactlyTheseBytes) {
    const Case& c = GetParam();
    ScratchDirectory dir;
    const RunResult run = runProgram(dir, c.input);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    for (const auto& [name, bytes] : c.files) EXPECT_EQ(readFile(dir / name), bytes) << name;
}

const std::string zeemanTable = records(zero, zeemanLevels);
const std::string zeemanGap = record(zero, "0.933720E-01");
const std::string exchangeTable = records(zero, exchangeLevels);
const std::string exchangeGap = record(zero, "0.186744E+00");

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ProgramCases,
    ::testing::Values(
        Case{"ZeemanOnly",
             "0\n0 0 1\n5\n0 0\n0\n",
             prompts(),
             "",
             0,
             {{"fort.10", zeemanTable}, {"fort.20", zeemanGap}, {"fort.30", missing}}},
        Case{"ExchangeOnly",
             "1\n0 0 1\n0\n0 0\n0\n",
             prompts(),
             "",
             0,
             {{"fort.10", exchangeTable}, {"fort.20", exchangeGap}, {"fort.30", missing}}},
        Case{"ExchangeOnlyWithEigenvectors",
             "1\n0 0 1\n0\n0 0\n1\n",
             prompts(),
             "",
             0,
             {{"fort.10", exchangeTable}, {"fort.20", exchangeGap}}},
        // The answers on one line each, spread over lines, with CR LF line
        // ends, and with everything on the first line (the rest of that line
        // is discarded, and each later prompt waits for a new line).
        Case{"AnswersSpreadOverLines",
             "1\n0\n0\n1\n0\n0\n0\n0\n",
             prompts(),
             "",
             0,
             {{"fort.10", exchangeTable}, {"fort.20", exchangeGap}}},
        Case{"CrLfLineEnds",
             "1\r\n0 0 1\r\n0\r\n0 0\r\n0\r\n",
             prompts(),
             "",
             0,
             {{"fort.10", exchangeTable}, {"fort.20", exchangeGap}}},
        Case{"AllAnswersOnTheFirstLine",
             "1 0 0 1 0 0 0 0\n0 0 1\n0\n0 0\n0\n",
             prompts(),
             "",
             0,
             {{"fort.10", exchangeTable}, {"fort.20", exchangeGap}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every failure of the dialogue, as a value, is in ask_questions_test.cpp;
// here the report that the program makes of it, its status, and no table.
INSTANTIATE_TEST_SUITE_P(
    Failures, ProgramCases,
    ::testing::Values(
        Case{"BadJ",
             "abc\n",
             prompts(1),
             failureReport(43, "Bad real number in item 1 of list input"),
             2,
             {{"fort.10", missing}, {"fort.20", missing}}},
        Case{"EndOfFileAtD2",
             "0\n0 0 1\n",
             prompts(3),
             failureReport(50, "End of file"),
             2,
             {{"fort.10", missing}}},
        // Sweeps that would never end are refused before any table exists.
        Case{"ZeroStep",
             "0\n0 1 0\n",
             prompts(2),
             failureReport(47, "Sweep from D1min to D1max does not end with this step size"),
             2,
             {{"fort.10", missing}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The number of records per table of a sweep, and their D1 fields.
std::vector<std::string> d1Fields(const std::string& table, std::size_t recordSize) {
    std::vector<std::string> fields;
    for (std::size_t at = 0; at + recordSize <= table.size(); at += recordSize) {
        fields.push_back(table.substr(at + 1, 12));
    }
    return fields;
}

TEST(Sweep, PointsRunFromD1minThroughD1maxInclusive) {
    struct SweepCase {
        const char* range;
        std::vector<std::string> d1s;
    };
    const SweepCase cases[] = {
        {"0 1 0.25", {zero, "0.250000E+00", "0.500000E+00", "0.750000E+00", "0.100000E+01"}},
        // 10 * 0.1 rounds to exactly 1, so D1 = 1 is the eleventh point.
        {"0 1 0.1",
         {zero, "0.100000E+00", "0.200000E+00", "0.300000E+00", "0.400000E+00", "0.500000E+00",
          "0.600000E+00", "0.700000E+00", "0.800000E+00", "0.900000E+00", "0.100000E+01"}},
        {"2 2 0.5", {"0.200000E+01"}},
        {"-1 -0.5 0.5", {"-.100000E+01", "-.500000E+00"}},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.range);
        ScratchDirectory dir;
        const RunResult run = runProgram(dir, std::string("1\n") + c.range + "\n0\n0.1 0.2\n0\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string levels = readFile(dir / "fort.10"), gaps = readFile(dir / "fort.20");
        EXPECT_EQ(d1Fields(gaps, 29), c.d1s);
        ASSERT_EQ(levels.size(), 16 * std::size_t{29} * c.d1s.size());
        const auto levelD1s = d1Fields(levels, 29);
        for (std::size_t i = 0; i < levelD1s.size(); ++i) {
            EXPECT_EQ(levelD1s[i], c.d1s[i / 16]) << "level record " << i;
        }
    }
}

TEST(Sweep, WithoutPointsLeavesExistingTablesAlone) {
    ScratchDirectory dir;
    writeFile(dir / "fort.10", "old levels");
    writeFile(dir / "fort.20", "old gaps");
    // D1min > D1max has no points, whatever the step.
    const RunResult run = runProgram(dir, "1\n1 0 -1\n0\n0 0\n1\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, prompts());
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readFile(dir / "fort.10"), "old levels");
    EXPECT_EQ(readFile(dir / "fort.20"), "old gaps");
    EXPECT_EQ(readFile(dir / "fort.30"), missing);
}

TEST(Sweep, AnswerToD2DoesNotMatter) {
    ScratchDirectory first, second;
    ASSERT_EQ(runProgram(first, "0.7\n-1 2 0.5\n5\n0.1 0.3\n0\n").status, 0);
    ASSERT_EQ(runProgram(second, "0.7\n-1 2 0.5\n-123\n0.1 0.3\n0\n").status, 0);
    EXPECT_EQ(readFile(first / "fort.10"), readFile(second / "fort.10"));
    EXPECT_EQ(readFile(first / "fort.20"), readFile(second / "fort.20"));
}

TEST(Tables, ExistingLongerFilesHoldOnlyTheNewRecords) {
    ScratchDirectory dir;
    writeFile(dir / "fort.10", std::string(10000, 'x'));
    writeFile(dir / "fort.20", std::string(30, 'y'));
    const RunResult run = runProgram(dir, "1\n0 0 1\n0\n0 0\n0\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(dir / "fort.10"), exchangeTable);
    EXPECT_EQ(readFile(dir / "fort.20"), exchangeGap);
}

// One point's vectors fit in the table's buffer many times over, so all its
// records could go there at once; the first must still be written out alone,
// and the old content cut behind it.
TEST(Tables, ExistingLongerVectorTableHoldsOnlyTheNewRecords) {
    const std::string answers = "1\n0 0 1\n0\n0.1 0.2\n1\n";
    ScratchDirectory sound, dir;
    ASSERT_EQ(runProgram(sound, answers).status, 0);
    writeFile(dir / "fort.30", std::string(100000, 'x'));
    const RunResult run = runProgram(dir, answers);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(dir / "fort.30"), readFile(sound / "fort.30"));
}

// A table that cannot be opened, at each statement, is in run_outputs_test.cpp.
TEST(Tables, FailedWriteIsReportedAndTheOtherTablesAreKept) {
    ScratchDirectory dir;
    fs::create_symlink("/dev/full", dir / "fort.10");
    const RunResult run = runProgram(dir, "1\n0 0 1\n0\n0 0\n0\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, prompts());
    EXPECT_EQ(run.err, failureReport(265, "No space left on device"));
    EXPECT_EQ(readFile(dir / "fort.20"), exchangeGap);
}

TEST(Console, ClosedStandardOutputIsReportedAtTheLastPrompt) {
    ScratchDirectory dir;
    RunOptions options{"1\n0 0 1\n0\n0 0\n0\n"};
    options.stdoutClosedPipe = true;
    const RunResult run = runProgram(dir, options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, failureReport(60, "Broken pipe"));
    EXPECT_EQ(readFile(dir / "fort.10"), exchangeTable);
}

}  // namespace
}  // namespace vandrolik::test

namespace vandrolik::test {
namespace {

TEST(Console, AtATerminalEachPromptIsShownBeforeTheProgramWaits) {
    ScratchDirectory dir;
    TerminalRun run(dir);
    ASSERT_TRUE(run.waitFor(promptLines[0], 10)) << run.screen();
    // Nothing typed yet: the program waits for the answer with its prompt shown.
    EXPECT_EQ(run.screen(), promptLines[0]);
    run.type("1\n");
    ASSERT_TRUE(run.waitFor(promptLines[1], 10)) << run.screen();
    run.type("0 0 1\n0\n0 0\n0\n");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_EQ(run.screen(), prompts());
    EXPECT_EQ(readFile(dir / "fort.10"), exchangeTable);
}

}  // namespace
}  // namespace vandrolik::test

namespace vandrolik::test {
namespace {

// Types the answers once the first prompt is shown, and waits until the
// sweep has begun: its first records have reached fort.10.
void typeAnswersAndWaitForTheSweep(const ScratchDirectory& dir, TerminalRun& run,
                                   std::string_view answers) {
    ASSERT_TRUE(run.waitFor(promptLines[0], 10));
    run.type(answers);
    const auto started = std::chrono::steady_clock::now();
    while (!fs::exists(dir / "fort.10") || fs::file_size(dir / "fort.10") == 0) {
        ASSERT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// A sweep of 50001 points that is held stopped for 2.5 s soon after it has
// begun, so it runs for longer than the two quiet seconds however fast the
// machine is.
void runLongSweep(const ScratchDirectory& dir, TerminalRun& run,
                  std::string_view answers = "1\n0 5 0.0001\n0\n0.1 0.2\n0\n") {
    typeAnswersAndWaitForTheSweep(dir, run, answers);
    if (::testing::Test::HasFatalFailure()) return;
    run.signal(SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    run.signal(SIGCONT);
}

constexpr std::string_view eraseLine = "\r\033[K";

TEST(Progress, ShownAtATerminalDuringALongSweepAndErasedAtItsEnd) {
    ScratchDirectory dir;
    TerminalRun run(dir);
    runLongSweep(dir, run);
    EXPECT_EQ(run.finish(), 0);
    const std::string& screen = run.screen();
    ASSERT_EQ(screen.rfind(prompts(), 0), 0U);
    const std::string progress = screen.substr(prompts().size());
    // Every update: points done of all, the percentage, D1, and, once the
    // rate is known, the rate and the time left.
    const std::regex update(
        R"(\r\x1b\[K(\d+) of 50001 points done \((\d+) %\), D1 = [0-9.e+-]+ cm-1)"
        R"((, \d+ points/s(, \d+ s left)?)?)");
    std::vector<std::string> updates;
    for (std::sregex_iterator u(progress.begin(), progress.end(), update), end; u != end; ++u) {
        const std::smatch& m = *u;
        EXPECT_EQ(std::stoll(m[2]), std::stoll(m[1]) * 100 / 50001) << m[0];
        updates.push_back(m[0]);
    }
    ASSERT_GE(updates.size(), 2U) << progress;
    // The stopped time does not count: after the stop the rate is measured
    // afresh before it is shown, and then it comes with the time left.
    EXPECT_NE(updates.front().find(" s left"), std::string::npos) << progress;
    const std::string last = "\r\033[K50001 of 50001 points done (100 %), D1 = 5 cm-1, ";
    EXPECT_EQ(updates.back().rfind(last, 0), 0U) << progress;
    EXPECT_TRUE(progress.ends_with(updates.back() + std::string(eraseLine))) << progress;
    EXPECT_EQ(readFile(dir / "fort.20").size(), 50001U * 29);
}

TEST(Progress, ErasedBeforeAFailureReport) {
    ScratchDirectory dir;
    TerminalRun run(dir, {.stderrOnTerminal = true, .fileSizeLimit = 8 << 20});
    runLongSweep(dir, run);
    EXPECT_EQ(run.finish(), 2);
    const std::string expectedEnd = std::string(eraseLine) + failureReport(265, "File too large");
    EXPECT_NE(run.screen().find(" points done"), std::string::npos) << run.screen();
    EXPECT_TRUE(run.screen().ends_with(expectedEnd)) << run.screen();
}

TEST(Progress, ErasedWhenASignalStopsTheSweep) {
    ScratchDirectory dir;
    TerminalRun run(dir);
    // 500001 points: the line is shown long before the end.
    runLongSweep(dir, run, "1\n0 5 0.00001\n0\n0.1 0.2\n0\n");
    ASSERT_TRUE(run.waitFor(" points done", 30)) << run.screen();
    run.signal(SIGINT);
    EXPECT_EQ(run.finish(), 128 + SIGINT);
    EXPECT_TRUE(run.screen().ends_with(eraseLine)) << run.screen();
    EXPECT_EQ(run.screen().find("500001 of 500001"), std::string::npos) << run.screen();
}

TEST(Progress, ErasedWhileCtrlZStopsTheProgramAndDrawnAgainWhenItContinues) {
    ScratchDirectory dir;
    TerminalRun run(dir, {.jobControl = true});
    // 500001 points: the line is shown long before the end.
    runLongSweep(dir, run, "1\n0 5 0.00001\n0\n0.1 0.2\n0\n");
    ASSERT_TRUE(run.waitFor(" points done", 30)) << run.screen();
    // What the terminal sends to the foreground job for Ctrl-Z.
    run.signal(SIGTSTP);
    ASSERT_TRUE(run.waitUntilStopped(10)) << run.screen();
    const std::string atStop = run.screen();
    ASSERT_TRUE(atStop.ends_with(eraseLine)) << atStop;
    // The last line drawn, from its start to the erase that follows it.
    const std::size_t lastLine = atStop.rfind(eraseLine, atStop.size() - eraseLine.size() - 1);
    ASSERT_NE(lastLine, std::string::npos) << atStop;
    const std::string line = atStop.substr(lastLine, atStop.size() - eraseLine.size() - lastLine);
    EXPECT_NE(line.find(" points done"), std::string::npos) << atStop;

    run.signal(SIGCONT);
    ASSERT_TRUE(run.waitFor(atStop + line, 10)) << run.screen();
    run.signal(SIGINT);
    EXPECT_EQ(run.finish(), 128 + SIGINT);
    EXPECT_TRUE(run.screen().ends_with(eraseLine)) << run.screen();
}

TEST(Progress, NeverWhenStandardErrorIsNotATerminal) {
    ScratchDirectory dir;
    TerminalRun run(dir, {.stderrOnTerminal = false});
    runLongSweep(dir, run);
    EXPECT_EQ(run.finish(), 0);
    EXPECT_EQ(run.screen(), prompts());
    EXPECT_EQ(readFile(dir / ".stderr"), "");
}

}  // namespace
}  // namespace vandrolik::test

namespace vandrolik::test {
namespace {

// The notes for a person at a terminal: the answers of each case are typed
// at a terminal that is standard input, output and error, and then given to
// a second run through a pipe.  At the terminal each note is one line on
// standard error right after its answer, and a complete sweep ends with the
// note on the tables it wrote; through the pipe no note appears, standard
// output holds exactly the prompts of the same run and the tables are byte
// for byte those of the terminal run.
struct NoteCase {
    const char* name;
    std::string answers;
    std::map<std::size_t, std::vector<std::string>> notes;  // after answer k (1..5)
    std::string end{};                                      // the note after a complete sweep
    int status = 0;
    std::string failure{};  // the report after the last answer
};

void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

const std::string d2Note =
    "Note: the D2 answer is not used: D2 takes the value of D1 at every sweep point.\n";
const std::string pointSeparates =
    "a comma or a blank separates values, and the decimal point is \".\".";
const std::string twoValues =
    "a comma between two digits separates two values; the decimal point is \".\".";

// What the terminal shows: each prompt, then the notes after its answer (the
// D2 note after the third), up to the answer that ends the run.
std::string screenWithNotes(const NoteCase& c) {
    std::string screen;
    const auto answers =
        static_cast<std::size_t>(std::count(c.answers.begin(), c.answers.end(), '\n'));
    for (std::size_t k = 1; k <= answers; ++k) {
        screen += promptLines[k - 1];
        if (const auto notes = c.notes.find(k); notes != c.notes.end()) {
            for (const std::string& note : notes->second) screen += "Note: " + note + "\n";
        }
        if (k == 3) screen += d2Note;
    }
    if (!c.end.empty()) screen += "Note: " + c.end + "\n";
    return screen + c.failure;
}

// Standard input a pipe that holds the answers.
RunResult runThroughPipe(const ScratchDirectory& dir, const std::string& answers) {
    RunOptions options;
    options.inChild = [&answers] {
        int p[2];
        if (::pipe(p) != 0
            || ::write(p[1], answers.data(), answers.size())
                   != static_cast<ssize_t>(answers.size()))
            ::_exit(126);
        ::close(p[1]);
        ::dup2(p[0], 0);
        ::close(p[0]);
    };
    return runProgram(dir, options);
}

const std::string oldTable = "a table of an earlier run\r\n";

// 3 x 16 and 3 records of 29 bytes; the eigenvector table is the old one.
const std::string threePointsWithoutVectors =
    "wrote fort.10 (1.39 kB) and fort.20 (87 bytes), 3 points; fort.30 is from an earlier run.";

class TerminalNotes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(TerminalNotes, ShownAtATerminalAndNeverThroughAPipe) {
    const NoteCase& c = GetParam();
    ScratchDirectory atTerminal, throughPipe;
    for (const ScratchDirectory* dir : {&atTerminal, &throughPipe}) {
        writeFile(*dir / "fort.10", oldTable);
        writeFile(*dir / "fort.30", oldTable);
    }

    TerminalRun run(atTerminal, {.stdinOnTerminal = true});
    ASSERT_TRUE(run.waitFor(promptLines[0], 10)) << run.screen();
    run.type(c.answers);
    EXPECT_EQ(run.finish(), c.status);
    EXPECT_EQ(run.screen(), screenWithNotes(c));

    const RunResult piped = runThroughPipe(throughPipe, c.answers);
    EXPECT_EQ(piped.status, c.status);
    const auto answers =
        static_cast<std::size_t>(std::count(c.answers.begin(), c.answers.end(), '\n'));
    EXPECT_EQ(piped.out, prompts(answers));
    EXPECT_EQ(piped.err, c.failure);
    for (const char* table : {"fort.10", "fort.20", "fort.30"}) {
        EXPECT_EQ(readFile(throughPipe / table), readFile(atTerminal / table)) << table;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogue, TerminalNotes,
    ::testing::Values(
        // The decimal comma: J = 0 and a dropped 5; both ratios from "0,1".
        NoteCase{"DecimalCommaDropsTheRestOfTheLine",
                 "0,5\n0 1 0.5\n0\n0.1 0.2\n0\n",
                 {{1, {"read J = 0 and dropped \"5\": " + pointSeparates}}},
                 threePointsWithoutVectors},
        NoteCase{"DecimalCommaFillsTwoValues",
                 "1\n0 1 0.5\n0\n0,1\n0\n",
                 {{4, {"read E1/D1 = 0, E2/D2 = 1: " + twoValues}}},
                 threePointsWithoutVectors},
        // Values after the last one an answer reads, at any answer; a comma
        // alone after the value drops nothing.
        NoteCase{
            "ValuesAfterTheLastOneRead",
            "1 ,\n0 1 0.5 2\n0\n0.1 0.2 /\n1 0\n",
            {{2, {"read D1min = 0, D1max = 1, step = 0.5 and dropped \"2\": " + pointSeparates}},
             {5, {"read eigenvectors = 1 and dropped \"0\": " + pointSeparates}}},
            // 3 x 16 x 57 bytes of eigenvectors.
            "wrote fort.10 (1.39 kB), fort.20 (87 bytes) and fort.30 (43.8 kB), 3 points."},
        // The old tables stay: the runs leave fort.10 and fort.30 as they were.
        NoteCase{"SweepWithNoPoint",
                 "1\n2 1 0.5\n0\n0 0\n0\n",
                 {{2,
                   {"D1min > D1max, so the sweep has no point: no table is written, and the old "
                    "tables are left as they were."}}}},
        // Near D1 = 10.001 the tables show D1 to 1e-4: a step of 0.00009 gives
        // neighbours with the same D1, one of 0.0001 does not.
        NoteCase{"StepBelowTheLastDigitOfD1",
                 "1\n10 10.001 0.00009\n0\n0.1 0.2\n0\n",
                 {{2,
                   {"the step is below 1e-4, one unit of the sixth digit of D1 = 10.001 in the "
                    "tables: neighbouring points print the same D1 there."}}},
                 "wrote fort.10 (5.57 kB) and fort.20 (348 bytes), 12 points; fort.30 is from an "
                 "earlier run."},
        NoteCase{"StepOfOneUnitOfTheLastDigit",
                 "1\n-10.001 -10 0.0001\n0\n0.1 0.2\n0\n",
                 {},
                 "wrote fort.10 (5.1 kB) and fort.20 (319 bytes), 11 points; fort.30 is from an "
                 "earlier run."},
        // A note never changes the failure: the step read as 0 (and a dropped
        // 001) is refused as before.
        NoteCase{
            "NoteBeforeARefusedSweep",
            "1\n0 1 0,001\n",
            {{2, {"read D1min = 0, D1max = 1, step = 0 and dropped \"001\": " + pointSeparates}}},
            "",
            2,
            failureReport(47, "Sweep from D1min to D1max does not end with this step size")}),
    [](const auto& info) { return std::string(info.param.name); });

// 100001 points with eigenvectors: 1.46 GB of tables, which the tests stop
// as soon as the sweep has begun.
const std::string largeSweep = "1\n0 100 0.001\n0\n0.1 0.2\n1\n";

// A note needs a person at the terminal on both sides: with standard input
// or standard error elsewhere, neither the decimal comma, nor a complete
// sweep, nor tables of more than a gigabyte give a note.
TEST(TerminalNotesOnlyAtATerminal, NoneWithStandardInputOrStandardErrorElsewhere) {
    const std::string answers = "0,5\n0 1 0.5\n0\n0,1\n0\n";
    for (const TerminalOptions options :
         {TerminalOptions{.stdinOnTerminal = false},
          TerminalOptions{.stderrOnTerminal = false, .stdinOnTerminal = true}}) {
        ScratchDirectory dir;
        TerminalRun run(dir, options);
        ASSERT_TRUE(run.waitFor(promptLines[0], 10)) << run.screen();
        run.type(answers);
        EXPECT_EQ(run.finish(), 0);
        EXPECT_EQ(run.screen(), prompts());
        EXPECT_EQ(readFile(dir / ".stderr"), options.stderrOnTerminal ? "<missing>" : "");

        ScratchDirectory large;
        TerminalRun stopped(large, options);
        typeAnswersAndWaitForTheSweep(large, stopped, largeSweep);
        stopped.signal(SIGINT);
        EXPECT_EQ(stopped.finish(), 128 + SIGINT);
        EXPECT_EQ(stopped.screen(), prompts());
        EXPECT_EQ(readFile(large / ".stderr"), options.stderrOnTerminal ? "<missing>" : "");
    }
}

// What the terminal shows of the dialogue when the answers give no note.
std::string dialogue(const std::string& answers) { return screenWithNotes({"", answers, {}, ""}); }

// The notes before the sweep at a terminal, on the tables it will write:
// given before the first record, so a sweep stopped as soon as it has begun
// has shown them.
TEST(TableNotes, TablesOfMoreThanAGigabyteAreNotedWithTheFreeSpace) {
    ScratchDirectory dir;
    TerminalRun run(dir, {.stdinOnTerminal = true});
    typeAnswersAndWaitForTheSweep(dir, run, largeSweep);
    run.signal(SIGINT);
    EXPECT_EQ(run.finish(), 128 + SIGINT);
    const std::string& screen = run.screen();
    ASSERT_EQ(screen.rfind(dialogue(largeSweep), 0), 0U) << screen;
    // 100001 points of 16 x 29, 29 and 256 x 57 bytes.
    const std::regex note(
        "Note: fort.10 will take 46.4 MB, fort.20 2.9 MB and fort.30 1.46 GB for 100001 points; "
        R"(this file system has (\d+(\.\d+)?) (kB|MB|GB|TB) free\.\n)");
    std::smatch m;
    const std::string shown = screen.substr(dialogue(largeSweep).size());
    ASSERT_TRUE(std::regex_match(shown, m, note)) << shown;
    // What the file system has free for an ordinary user now, which other
    // work on the machine may have changed a little since.
    struct statvfs space {};
    ASSERT_EQ(::statvfs(dir.path().c_str(), &space), 0);
    const double now = static_cast<double>(space.f_bavail) * static_cast<double>(space.f_frsize);
    const std::map<std::string, double> unit{{"kB", 1e3}, {"MB", 1e6}, {"GB", 1e9}, {"TB", 1e12}};
    EXPECT_NEAR(std::stod(m[1]) * unit.at(m[3]), now, 0.1 * now + 1e8) << shown;
}

TEST(TableNotes, ATableThatLeadsToADeviceTakesNoRoom) {
    ScratchDirectory dir;
    // Without fort.30 the tables take 49.3 MB.
    fs::create_symlink("/dev/null", dir / "fort.30");
    TerminalRun run(dir, {.stdinOnTerminal = true});
    typeAnswersAndWaitForTheSweep(dir, run, largeSweep);
    run.signal(SIGINT);
    EXPECT_EQ(run.finish(), 128 + SIGINT);
    EXPECT_EQ(run.screen(), dialogue(largeSweep));
}

// On a file system of 256 KiB the tables of 1001 points do not fit: the note
// counts the old level table, which the run cuts, with the free space of the
// file system the tables lead to, and the run then fails as it always has.
TEST(TableNotes, TablesLargerThanTheFreeSpaceAreNotedCountingTheOldTables) {
    ScratchDirectory dir;
    const SmallFileSystem small(dir / "small");
    if (!small.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << small.why();
    // 40000 bytes take ten pages, 40960 bytes, of the 64.
    writeFile(dir / "small" / "fort.10", std::string(40000, 'x'));
    fs::create_symlink("small/fort.10", dir / "fort.10");
    fs::create_symlink("small/fort.20", dir / "fort.20");
    const std::string answers = "1\n0 1000 1\n0\n0.1 0.2\n0\n";
    TerminalRun run(dir, {.stdinOnTerminal = true});
    ASSERT_TRUE(run.waitFor(promptLines[0], 10)) << run.screen();
    run.type(answers);
    EXPECT_EQ(run.finish(), 2);
    const std::string noted =
        dialogue(answers)
        + "Note: fort.10 will take 464 kB and fort.20 29 kB for 1001 points; this file system "
          "has 262 kB free (41 kB of it in the old tables).\n";
    EXPECT_EQ(run.screen(), noted + failureReport(265, "No space left on device"));
}

}  // namespace
}  // namespace vandrolik::test
