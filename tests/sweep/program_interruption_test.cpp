// A run stopped by SIGINT, SIGTERM or SIGHUP leaves tables that agree: each
// ends at the same whole sweep point.
#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "program_runner.h"

namespace vandrolik::test {
namespace {

namespace fs = std::filesystem;

// With eigenvectors, 5000001 points: far longer than any test waits.
const std::string longSweep = "1\n0 5 0.000001\n0\n0.1 0.2\n1\n";
// Ends a run that does not stop when told before it fills the disk.
constexpr rlim_t runawayLimit = 256 << 20;
// The prompts of the five questions.
constexpr std::size_t promptBytes = 219;

struct Table {
    const char* name;
    std::size_t recordsPerPoint, recordSize;
};
constexpr Table tables[] = {{"fort.10", 16, 29}, {"fort.20", 1, 29}, {"fort.30", 256, 57}};

class StopSignals : public ::testing::TestWithParam<int> {};

TEST_P(StopSignals, EndTheSweepAfterAWholePointInEveryTableAndTheRunBySignal) {
    const int signal = GetParam();
    ScratchDirectory dir;
    RunOptions options{longSweep};
    options.fileSizeLimit = runawayLimit;
    ProgramRun run(dir, options);
    ASSERT_TRUE(run.waitForBytesIn("fort.10"));
    run.signal(signal);
    const RunResult result = run.wait();
    EXPECT_EQ(result.status, 128 + signal) << result.err;
    EXPECT_EQ(result.err, "");
    // The prompts collected for standard output are written out too.
    EXPECT_EQ(result.out.size(), promptBytes);

    const std::size_t points = fs::file_size(dir / "fort.20") / 29;
    EXPECT_GT(points, 0U);
    std::string lastD1;
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        const std::string bytes = readFile(dir / t.name);
        ASSERT_EQ(bytes.size(), points * t.recordsPerPoint * t.recordSize);
        // The same point ends every table.
        const std::string d1 = bytes.substr(bytes.size() - t.recordSize + 1, 12);
        if (lastD1.empty()) lastD1 = d1;
        EXPECT_EQ(d1, lastD1);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Program, StopSignals, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) {
                             return info.param == SIGINT    ? std::string("Interrupt")
                                    : info.param == SIGTERM ? std::string("Terminate")
                                                            : std::string("HangUp");
                         });

TEST(StopSignal, IgnoredWhenTheProgramStartsStaysIgnored) {
    // 50001 points without eigenvectors.
    const std::string sweep = "1\n0 5 0.0001\n0\n0.1 0.2\n0\n";
    ScratchDirectory dir;
    RunOptions options{sweep};
    options.inChild = [] { std::signal(SIGINT, SIG_IGN); };
    ProgramRun run(dir, options);
    ASSERT_TRUE(run.waitForBytesIn("fort.10"));
    // Held while the signal arrives, so it surely arrives mid-sweep.
    run.signal(SIGSTOP);
    ASSERT_LT(fs::file_size(dir / "fort.10"), 50001U * 16 * 29);
    run.signal(SIGINT);
    run.signal(SIGCONT);
    const RunResult result = run.wait();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(fs::file_size(dir / "fort.10"), 50001U * 16 * 29);
    EXPECT_EQ(fs::file_size(dir / "fort.20"), 50001U * 29);
}

TEST(StopSignal, DuringTheDialogueEndsTheRunAtOnce) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ScratchDirectory dir;
        TerminalRun run(dir);
        ASSERT_TRUE(run.waitFor(" Enter the value for J (cm-1) :\r\n", 10)) << run.screen();
        run.signal(signal);
        EXPECT_EQ(run.finish(), 128 + signal);
        EXPECT_FALSE(fs::exists(dir / "fort.10"));
    }
}

}  // namespace
}  // namespace vandrolik::test
