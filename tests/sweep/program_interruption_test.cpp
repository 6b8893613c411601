// A run stopped during the sweep by a signal sent to end it (by a user, a
// limit or a scheduler) leaves tables that agree: each ends at the same whole
// sweep point.  Other signals keep their default action.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "program_runner.h"

namespace vandrolik::test {
namespace {

namespace fs = std::filesystem;

// With eigenvectors, 5000001 points: far longer than any test waits.
const std::string longSweep = "1\n0 5 0.000001\n0\n0.1 0.2\n1\n";
// Ends a run that does not stop when told before it fills the disk.
constexpr rlim_t runawayLimit = 256 << 20;
// A second of processor time without eigenvectors writes some 500 MB of
// level table on a fast machine: room for several times that.
constexpr rlim_t cpuSecondLimit = rlim_t{4} << 30;
// The prompts of the five questions.
constexpr std::size_t promptBytes = 219;

struct Table {
    const char* name;
    std::size_t recordsPerPoint, recordSize;
};
constexpr Table tables[] = {{"fort.10", 16, 29}, {"fort.20", 1, 29}, {"fort.30", 256, 57}};

struct Signal {
    std::string name;
    int number;
};

void PrintTo(const Signal& s, std::ostream* os) { *os << s.name; }

// Every signal that stops the sweep after a whole point.
std::vector<Signal> stopSignals() {
    return {{"HangUp", SIGHUP},
            {"Interrupt", SIGINT},
            {"Terminate", SIGTERM},
            {"Alarm", SIGALRM},
            {"User1", SIGUSR1},
            {"User2", SIGUSR2},
            {"VirtualAlarm", SIGVTALRM},
            {"Profiling", SIGPROF},
            {"CpuTimeLimit", SIGXCPU},
            {"Poll", SIGPOLL},
            {"PowerFailure", SIGPWR},
            {"StackFault", SIGSTKFLT},
            {"RealTimeMin", SIGRTMIN},
            {"RealTimeMinPlus1", SIGRTMIN + 1},
            {"RealTimeMaxMinus1", SIGRTMAX - 1},
            {"RealTimeMax", SIGRTMAX}};
}

// The run started on the long sweep, once it has begun to write its tables.
struct SweepInProgress {
    ScratchDirectory dir;
    ProgramRun run;
    explicit SweepInProgress(RunOptions options = RunOptions{longSweep},
                             rlim_t fileSizeLimit = runawayLimit)
        : run(dir, withLimit(std::move(options), fileSizeLimit)) {}

    static RunOptions withLimit(RunOptions options, rlim_t fileSizeLimit) {
        options.fileSizeLimit = fileSizeLimit;
        return options;
    }
};

// Every table holds the same whole points, at least one ("fort.30" is not
// looked at without eigenvectors).
void expectTablesEndAtTheSameWholePoint(const ScratchDirectory& dir, bool vectors = true) {
    const std::size_t points = fs::file_size(dir / "fort.20") / 29;
    EXPECT_GT(points, 0U);
    std::string lastD1;
    for (const Table& t : tables) {
        if (!vectors && t.recordsPerPoint == 256) continue;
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

// How the signal's default action ends the program: sent while it waits for
// its first answer, before it catches anything.  Whether that dumps core
// depends on the system's settings, so the interrupted run is compared with
// this one, made under the same settings.
struct DefaultEnd {
    int status;
    bool coreDumped;
};
DefaultEnd endedByDefaultAction(int signal) {
    ScratchDirectory dir;
    TerminalRun run(dir);
    if (!run.waitFor(" Enter the value for J (cm-1) :\r\n", 10)) return {-1, false};
    run.signal(signal);
    const int status = run.finish();
    return {status, run.coreDumped()};
}

class StopSignals : public ::testing::TestWithParam<Signal> {};

TEST_P(StopSignals, EndTheSweepAfterAWholePointInEveryTableAndTheRunBySignal) {
    const int signal = GetParam().number;
    const CoreDumpsAllowed cores;
    SweepInProgress sweep;
    ASSERT_TRUE(sweep.run.waitForBytesIn("fort.10"));
    sweep.run.signal(signal);
    const RunResult result = sweep.run.wait();
    EXPECT_EQ(result.status, 128 + signal) << result.err;
    EXPECT_EQ(result.signal, signal);
    EXPECT_EQ(result.err, "");
    // The prompts collected for standard output are written out too.
    EXPECT_EQ(result.out.size(), promptBytes);
    expectTablesEndAtTheSameWholePoint(sweep.dir);

    // Ended as the signal's default action ends it: SIGXCPU dumps core.
    const DefaultEnd byDefault = endedByDefaultAction(signal);
    EXPECT_EQ(byDefault.status, 128 + signal);
    EXPECT_EQ(result.coreDumped, byDefault.coreDumped);
}

INSTANTIATE_TEST_SUITE_P(Program, StopSignals, ::testing::ValuesIn(stopSignals()),
                         [](const auto& info) { return info.param.name; });

// SIGQUIT, which asks for a core dump, and the fault signals end the run at
// once by their default action: the prompts collected for standard output
// are not written out.
class SignalsWithTheirDefault : public ::testing::TestWithParam<Signal> {};

TEST_P(SignalsWithTheirDefault, EndTheRunAtOnceDuringTheSweep) {
    const int signal = GetParam().number;
    const CoreDumpsAllowed cores;
    SweepInProgress sweep;
    ASSERT_TRUE(sweep.run.waitForBytesIn("fort.10"));
    sweep.run.signal(signal);
    const RunResult result = sweep.run.wait();
    const DefaultEnd byDefault = endedByDefaultAction(signal);
    EXPECT_EQ(result.status, byDefault.status);
    EXPECT_EQ(result.coreDumped, byDefault.coreDumped);
    EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(Program, SignalsWithTheirDefault,
                         ::testing::Values(Signal{"Quit", SIGQUIT}, Signal{"Segfault", SIGSEGV},
                                           Signal{"BusError", SIGBUS},
                                           Signal{"IllegalInstruction", SIGILL},
                                           Signal{"ArithmeticFault", SIGFPE},
                                           Signal{"Trap", SIGTRAP}, Signal{"BadSystemCall", SIGSYS},
                                           Signal{"Abort", SIGABRT}),
                         [](const auto& info) { return info.param.name; });

TEST(StopSignal, FromTheCpuTimeLimitEndsTheSweepAfterAWholePoint) {
    // The limit of one second of processor time, as `ulimit -t 1` sets it;
    // the hard limit, which kills, lies beyond.  Without eigenvectors, so
    // that the time goes into the computation rather than into writing.
    RunOptions options{"1\n0 5 0.000001\n0\n0.1 0.2\n0\n"};
    options.inChild = [] {
        const rlimit cpu{1, 10};
        ::setrlimit(RLIMIT_CPU, &cpu);
    };
    SweepInProgress sweep(options, cpuSecondLimit);
    const RunResult result = sweep.run.wait();
    EXPECT_EQ(result.signal, SIGXCPU) << result.err;
    EXPECT_EQ(result.out.size(), promptBytes);
    expectTablesEndAtTheSameWholePoint(sweep.dir, false);
}

TEST(StopSignal, OfTwoCloseTogetherTheFirstEndsTheRun) {
    // The second has the higher number, so the first is also received first
    // when both are pending at once.
    const std::pair<int, int> pairs[] = {
        {SIGUSR1, SIGTERM}, {SIGHUP, SIGXCPU}, {SIGINT, SIGRTMIN}, {SIGRTMIN, SIGRTMAX}};
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
        SweepInProgress sweep;
        ASSERT_TRUE(sweep.run.waitForBytesIn("fort.10"));
        sweep.run.signal(first);
        sweep.run.signal(second);
        const RunResult result = sweep.run.wait();
        EXPECT_EQ(result.signal, first);
        EXPECT_EQ(result.out.size(), promptBytes);
        expectTablesEndAtTheSameWholePoint(sweep.dir);
    }
}

TEST(StopSignal, IgnoredWhenTheProgramStartsStaysIgnored) {
    // 50001 points without eigenvectors.
    const std::string sweep = "1\n0 5 0.0001\n0\n0.1 0.2\n0\n";
    const std::vector<Signal> ignored = stopSignals();
    ScratchDirectory dir;
    RunOptions options{sweep};
    options.inChild = [&ignored] {
        for (const Signal& s : ignored) std::signal(s.number, SIG_IGN);
    };
    ProgramRun run(dir, options);
    ASSERT_TRUE(run.waitForBytesIn("fort.10"));
    // Held while the signals arrive, so they surely arrive mid-sweep.
    run.signal(SIGSTOP);
    ASSERT_LT(fs::file_size(dir / "fort.10"), 50001U * 16 * 29);
    for (const Signal& s : ignored) run.signal(s.number);
    run.signal(SIGCONT);
    const RunResult result = run.wait();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(fs::file_size(dir / "fort.10"), 50001U * 16 * 29);
    EXPECT_EQ(fs::file_size(dir / "fort.20"), 50001U * 29);
}

// The state of a process as /proc shows it: 'R' running, 'S' asleep, ...
char processState(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    return end == std::string::npos || end + 2 >= stat.size() ? '?' : stat[end + 2];
}

// Whether the process sleeps at three looks 20 ms apart, within `seconds`:
// the sweep computes without a pause, so a sweep asleep waits in a write.
bool heldUp(pid_t pid, double seconds) {
    int asleep = 0;
    for (double waited = 0; waited < seconds; waited += 0.02) {
        asleep = processState(pid) == 'S' ? asleep + 1 : 0;
        if (asleep == 3) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(StopSignal, EndsARunHeldUpByAFifoTableThatNobodyReads) {
    // The level table a FIFO: the pipe fills within the first points, and
    // the write that would add more waits for a reader, with none coming or
    // one that never reads.  SIGTERM gives that write up and ends the run.
    const std::string answers = "1\n0 5 0.000001\n0\n0.1 0.2\n0\n";
    ScratchDirectory sound;
    ASSERT_EQ(runProgram(sound, "1\n0 0.001 0.000001\n0\n0.1 0.2\n0\n").status, 0);
    const std::string soundLevels = readFile(sound / "fort.10");
    const std::string soundGaps = readFile(sound / "fort.20");
    enum Reader { none, neverReads, goesAway };
    for (const Reader reader : {none, neverReads, goesAway}) {
        SCOPED_TRACE(reader == none         ? "no reader"
                     : reader == neverReads ? "a reader that never reads"
                                            : "a reader that goes away");
        ScratchDirectory dir;
        ASSERT_EQ(::mkfifo((dir / "fort.10").c_str(), 0600), 0);
        int readEnd =
            reader == none ? -1 : ::open((dir / "fort.10").c_str(), O_RDONLY | O_NONBLOCK);
        ProgramRun run(dir, SweepInProgress::withLimit(RunOptions{answers}, runawayLimit));
        ASSERT_TRUE(heldUp(run.pid(), 10)) << "the sweep never waited for the FIFO";
        if (reader == goesAway) {
            // A pipe's worth read, and the reader gone: the sweep goes on
            // until the pipe is full again.
            char bytes[65536];
            while (::read(readEnd, bytes, sizeof bytes) > 0) {
            }
            ::close(readEnd);
            readEnd = -1;
            ASSERT_TRUE(heldUp(run.pid(), 10)) << "the sweep never waited again";
        }
        run.signal(SIGTERM);
        ASSERT_TRUE(run.endsWithin(10)) << "SIGTERM did not end a run held up by a FIFO";
        const RunResult result = run.wait();
        EXPECT_EQ(result.signal, SIGTERM);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out.size(), promptBytes);
        // The gap table holds every point up to the one in progress.
        const std::string gaps = readFile(dir / "fort.20");
        ASSERT_GT(gaps.size(), 0U);
        EXPECT_EQ(gaps.size() % 29, 0U);
        EXPECT_EQ(gaps, soundGaps.substr(0, gaps.size()));
        if (reader == neverReads) {
            // The FIFO took whole records, of fewer points than the gaps.
            std::string levels;
            char bytes[65536];
            for (ssize_t n; (n = ::read(readEnd, bytes, sizeof bytes)) > 0;) {
                levels.append(bytes, static_cast<std::size_t>(n));
            }
            ::close(readEnd);
            ASSERT_GT(levels.size(), 0U);
            EXPECT_EQ(levels.size() % 29, 0U);
            EXPECT_EQ(levels, soundLevels.substr(0, levels.size()));
            EXPECT_LT(levels.size() / (std::size_t{16} * 29), gaps.size() / 29);
        }
    }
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
