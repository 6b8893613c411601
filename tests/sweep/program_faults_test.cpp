// Whatever arrives on standard input and whatever the file system does, the
// run ends with a complete result or a clear report, and keeps what it wrote.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "program_runner.h"
#include "support/dialogue_prompts.h"
#include "sweep/run_level_sweep.h"

namespace vandrolik::test {
namespace {

namespace fs = std::filesystem;

// Whether kept is the start of full; on failure, where they part (tables are
// too long to print).
::testing::AssertionResult isPrefix(const std::string& kept, const std::string& full) {
    if (kept.size() > full.size()) {
        return ::testing::AssertionFailure()
               << kept.size() << " bytes kept, only " << full.size() << " in the sound table";
    }
    const auto parted = std::mismatch(kept.begin(), kept.end(), full.begin()).first;
    if (parted == kept.end()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the tables differ from byte " << parted - kept.begin();
}

// What one table holds after the fault; for "records", the prefix's length
// where the moments at which the tables are written out fix it (0: any).
struct TableExpectation {
    const char* table;
    const char* kind;
    std::size_t bytes = 0;
};

// What a table fault leaves behind, compared with the tables of the same run
// on a sound file system.
struct TableFault {
    const char* name;
    std::function<void(const ScratchDirectory&)> arrange;
    rlim_t fileSizeLimit;
    std::string err;
    // For each table: whether it must equal the sound run's table, or else
    // hold a prefix of it that ends at a record boundary ("records"), the
    // last one below the size limit ("limit").
    std::vector<TableExpectation> expectations;
};

void PrintTo(const TableFault& c, std::ostream* os) { *os << c.name; }

void linkTo(const ScratchDirectory& dir, const char* table, const char* target) {
    fs::create_symlink(target, dir / table);
}

class TableFaults : public ::testing::TestWithParam<TableFault> {};

// A sweep of 1000 points with eigenvectors: 464000 bytes of levels, 29000 of
// gaps and 14592000 of vectors.
const std::string sweepWithVectors = "1\n0 0.999 0.001\n0\n0.1 0.2\n1\n";

TEST_P(TableFaults, EndWithTheReportAndKeepEveryRecordWrittenBefore) {
    const TableFault& c = GetParam();
    ScratchDirectory sound, dir;
    ASSERT_EQ(runProgram(sound, sweepWithVectors).status, 0);
    c.arrange(dir);
    RunOptions options{sweepWithVectors};
    options.fileSizeLimit = c.fileSizeLimit;
    const RunResult run = runProgram(dir, options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.err);
    for (const auto& [table, expectation, bytes] : c.expectations) {
        SCOPED_TRACE(table);
        const std::string full = readFile(sound / table);
        const std::string kept = fs::is_symlink(dir / table) || fs::is_directory(dir / table)
                                     ? "<not a file>"
                                     : readFile(dir / table);
        const std::string want = expectation;
        if (want == "whole") {
            EXPECT_TRUE(isPrefix(kept, full));
            EXPECT_EQ(kept.size(), full.size());
        } else if (want == "missing") {
            EXPECT_EQ(kept, "<missing>");
        } else if (want == "untouched") {
            EXPECT_EQ(kept, "<not a file>");
        } else {
            // A prefix of the sound table: up to the size limit, or whole records.
            EXPECT_TRUE(isPrefix(kept, full));
            const std::size_t record = std::string(table) == "fort.30" ? 57 : 29;
            if (want == "limit") {
                EXPECT_EQ(kept.size(), c.fileSizeLimit / record * record);
            } else if (bytes != 0) {
                EXPECT_EQ(kept.size(), bytes);
            } else {
                EXPECT_EQ(kept.size() % record, 0U);
                EXPECT_GT(kept.size(), 0U);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, TableFaults,
    ::testing::Values(
        // The level and gap tables reach their files 8192 bytes at a time,
        // when a buffer is full, so a device that refuses every write
        // refuses a table as its buffer first fills.  17 points of levels
        // are 7888 bytes: the level table fills during point 18, before that
        // point's gap.  282 gaps are 8178 bytes: the gap table fills during
        // point 283, after its levels.
        TableFault{"LevelsOnAFullDevice",
                   [](auto& d) { linkTo(d, "fort.10", "/dev/full"); },
                   RLIM_INFINITY,
                   failureReport(265, "No space left on device"),
                   {{"fort.10", "untouched"},
                    {"fort.20", "records", std::size_t{17} * 29},
                    {"fort.30", "records"}}},
        TableFault{"GapsOnAFullDevice",
                   [](auto& d) { linkTo(d, "fort.20", "/dev/full"); },
                   RLIM_INFINITY,
                   failureReport(268, "No space left on device"),
                   {{"fort.10", "records", std::size_t{283} * 16 * 29},
                    {"fort.20", "untouched"},
                    {"fort.30", "records"}}},
        TableFault{"VectorsOnAFullDevice",
                   [](auto& d) { linkTo(d, "fort.30", "/dev/full"); },
                   RLIM_INFINITY,
                   failureReport(270, "No space left on device"),
                   {{"fort.10", "records"}, {"fort.20", "records"}, {"fort.30", "untouched"}}},
        // The size limit stops the vectors first; the kernel writes up to
        // the limit, then refuses the rest, and the part of a record that
        // fitted is cut off again.
        TableFault{"FileSizeLimit",
                   [](auto&) {},
                   100000,
                   failureReport(270, "File too large"),
                   {{"fort.10", "records"}, {"fort.20", "records"}, {"fort.30", "limit"}}},
        TableFault{"VectorsADirectory",
                   [](auto& d) { fs::create_directory(d / "fort.30"); },
                   RLIM_INFINITY,
                   failureReport(270, "Is a directory"),
                   {{"fort.10", "records"}, {"fort.20", "records"}, {"fort.30", "untouched"}}},
        TableFault{"LevelsADanglingLink",
                   [](auto& d) { linkTo(d, "fort.10", "no-such-folder/fort.10"); },
                   RLIM_INFINITY,
                   failureReport(265, "No such file or directory"),
                   {{"fort.10", "untouched"}, {"fort.20", "missing"}, {"fort.30", "missing"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Faults, FileSizeLimitOnTheLevelTableKeepsEveryWholeRecordUpToIt) {
    const std::string answers = "1\n0 0.999 0.001\n0\n0.1 0.2\n0\n";
    ScratchDirectory sound, dir;
    ASSERT_EQ(runProgram(sound, answers).status, 0);
    RunOptions options{answers};
    options.fileSizeLimit = 100000;
    const RunResult run = runProgram(dir, options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, failureReport(265, "File too large"));
    const std::string levels = readFile(dir / "fort.10");
    EXPECT_TRUE(isPrefix(levels, readFile(sound / "fort.10")));
    EXPECT_EQ(levels.size(), 100000U / 29 * 29);
    // The gaps of every point whose levels reached the file are kept.
    const std::string gaps = readFile(dir / "fort.20");
    EXPECT_TRUE(isPrefix(gaps, readFile(sound / "fort.20")));
    EXPECT_GE(gaps.size(), 100000 / (16 * 29) * 29);
}

TEST(Faults, TableFailingAtItsFirstRecordLeavesNoEmptyTableBehind) {
    // "fort.10" is not empty, so its first record is written out at once,
    // and the size limit refuses it.  "fort.20" and "fort.30" were created
    // and locked with it, before the first record, and are removed again.
    // Standard error is a pipe, which the limit does not reach.
    ScratchDirectory dir;
    writeFile(dir / "fort.10", std::string(100, 'x'));
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    RunOptions options{sweepWithVectors};
    options.fileSizeLimit = 10;
    options.inChild = [err] {
        if (::dup2(err[1], 2) < 0) ::_exit(126);
    };
    const RunResult run = runProgram(dir, options);
    ::close(err[1]);
    std::string report(200, '\0');
    const ssize_t n = ::read(err[0], report.data(), report.size());
    ::close(err[0]);
    report.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(report, failureReport(265, "File too large"));
    // Cut back to its last whole record: none.
    EXPECT_EQ(readFile(dir / "fort.10"), "");
    EXPECT_EQ(readFile(dir / "fort.20"), "<missing>");
    EXPECT_EQ(readFile(dir / "fort.30"), "<missing>");
}

// Overflowing answers make non-finite levels; the run still ends normally
// with records of the fixed width.
TEST(Faults, NonFiniteValuesGiveWellFormedRecords) {
    struct Case {
        const char* answers;
        std::size_t points;
    };
    const Case cases[] = {
        {"1e308\n0 1 0.5\n0\n0 0\n0\n", 3},          // the exchange elements overflow
        {"1e308\n0 1 0.5\n0\n0 0\n1\n", 3},          // ... on the eigenvector path too
        {"0\n1e308 1.7e308 1e308\n0\n0 0\n0\n", 1},  // the second D1 is +Infinity
        {"1\n1e308 1.7e308 1e308\n0\n0.5 0.5\n1\n", 1},
    };
    const std::regex field(
        R"((0\.\d{6}|-\.\d{6})(E[+-]\d\d|[+-]\d{3})|         NaN|   [+-]Infinity)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        ScratchDirectory dir;
        const RunResult run = runProgram(dir, c.answers);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string levels = readFile(dir / "fort.10");
        ASSERT_EQ(levels.size(), c.points * 16 * 29);
        ASSERT_EQ(readFile(dir / "fort.20").size(), c.points * 29);
        bool nonFinite = false;
        for (std::size_t at = 0; at < levels.size(); at += 29) {
            const std::string record = levels.substr(at, 29);
            ASSERT_EQ(record[0], ' ');
            ASSERT_EQ(record.substr(13, 2), "  ");
            ASSERT_EQ(record.substr(27), "\r\n");
            ASSERT_TRUE(std::regex_match(record.substr(1, 12), field)) << record;
            ASSERT_TRUE(std::regex_match(record.substr(15, 12), field)) << record;
            nonFinite |= record.find("NaN") != std::string::npos
                         || record.find("Infinity") != std::string::npos;
        }
        EXPECT_TRUE(nonFinite);
    }
}

// Whether this build runs under AddressSanitizer, which cannot run under a
// limit on the address space.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

// The J = 1 sweep of one point, D1 = 0.
const std::string onePoint = "1\n0 0 1\n0\n0 0\n0\n";
const std::string firstPrompt = " Enter the value for J (cm-1) :\r\n";

// Standard descriptors that are closed when the program starts, and standard
// input that cannot be read.
struct StandardCase {
    const char* name;
    std::function<void()> inChild;
    std::function<void(const ScratchDirectory&)> arrange;
    std::string err;
    enum Shown { allPrompts, onlyFirstPrompt, nothing } shown;
    bool tables;  // fort.10 as in a sound run, else missing
};

void PrintTo(const StandardCase& c, std::ostream* os) { *os << c.name; }

class StandardDescriptors : public ::testing::TestWithParam<StandardCase> {};

TEST_P(StandardDescriptors, FailAsTheyShouldAndNoTableTakesTheirPlace) {
    const StandardCase& c = GetParam();
    ScratchDirectory sound, dir;
    const RunResult soundRun = runProgram(sound, onePoint);
    ASSERT_EQ(soundRun.status, 0);
    if (c.arrange) c.arrange(dir);
    RunOptions options{onePoint};
    options.inChild = c.inChild;
    const RunResult run = runProgram(dir, options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.err);
    const std::string shown[] = {soundRun.out, firstPrompt, ""};
    EXPECT_EQ(run.out, shown[c.shown]);
    // Only records: neither prompts nor a report went into a table.
    EXPECT_EQ(readFile(dir / "fort.10"), c.tables ? readFile(sound / "fort.10") : "<missing>");
}

void replaceStandardInput(int fd) {
    if (fd < 0 || ::dup2(fd, 0) < 0) ::_exit(126);
    ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Program, StandardDescriptors,
    ::testing::Values(
        StandardCase{"OutputClosed", [] { ::close(1); }, nullptr,
                     failureReport(60, "Bad file descriptor"), StandardCase::nothing, true},
        // The report of the directory has nowhere to go; the status tells.
        StandardCase{"ErrorClosed", [] { ::close(2); },
                     [](auto& d) { fs::create_directory(d / "fort.20"); }, "",
                     StandardCase::allPrompts, true},
        StandardCase{"OutputAndErrorClosed",
                     [] {
                         ::close(1);
                         ::close(2);
                     },
                     nullptr, "", StandardCase::nothing, true},
        StandardCase{"InputClosed", [] { ::close(0); }, nullptr,
                     failureReport(43, "Bad file descriptor"), StandardCase::onlyFirstPrompt,
                     false},
        StandardCase{"InputADirectory",
                     [] { replaceStandardInput(::open(".", O_RDONLY | O_DIRECTORY)); }, nullptr,
                     failureReport(43, "Is a directory"), StandardCase::onlyFirstPrompt, false},
        StandardCase{"InputOpenForWritingOnly",
                     [] { replaceStandardInput(::open(".stdin", O_WRONLY)); }, nullptr,
                     failureReport(43, "Bad file descriptor"), StandardCase::onlyFirstPrompt,
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// A POSIX write lock on a whole file, held by the test as another run holds it.
class HeldLock {
public:
    HeldLock(const fs::path& file, std::string_view content) {
        writeFile(file, content);
        fd_ = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (fd_ < 0 || ::fcntl(fd_, F_SETLK, &whole) != 0) throw std::runtime_error("no lock");
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int fd_ = -1;
};

const std::string lockedMessage = "Another run is writing this table (it is locked)";
constexpr const char* tableNames[] = {"fort.10", "fort.20", "fort.30"};

TEST(Faults, TableLockedByAnotherRunStopsTheRunBeforeItChangesAnyTable) {
    const std::string othersTable = " a table another run is writing\r\n";
    // One point with eigenvectors, so the run would write all three tables.
    const std::string answers = "1\n0 0 1\n0\n0 0\n1\n";
    struct Case {
        int locked;  // index of the table another process holds
        int statement;
        bool oldTables;  // the other tables hold an earlier run's records, else are missing
    };
    const Case cases[] = {{0, 265, false}, {1, 268, false}, {2, 270, false},
                          {0, 265, true},  {1, 268, true},  {2, 270, true}};
    ScratchDirectory earlier;
    ASSERT_EQ(runProgram(earlier, "1\n0 1 0.1\n0\n0.1 0.2\n1\n").status, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(tableNames[c.locked]) + (c.oldTables ? ", earlier tables" : ""));
        ScratchDirectory dir;
        for (int t = 0; t < 3; ++t) {
            if (t != c.locked && c.oldTables) {
                fs::copy_file(earlier / tableNames[t], dir / tableNames[t]);
            }
        }
        const HeldLock lock(dir / tableNames[c.locked], othersTable);
        const RunResult run = runProgram(dir, answers);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, failureReport(c.statement, lockedMessage));
        // None cut, none created, none changed.
        for (int t = 0; t < 3; ++t) {
            SCOPED_TRACE(tableNames[t]);
            const std::string before = t == c.locked ? othersTable
                                       : c.oldTables ? readFile(earlier / tableNames[t])
                                                     : "<missing>";
            EXPECT_EQ(readFile(dir / tableNames[t]), before);
        }
    }
}

// At the end of a run the tables are closed one at a time, and each lock
// goes with its close.  A run held up after closing "fort.30", or "fort.20",
// still holds "fort.10", which a second run takes first: the second run fails
// there and cannot change the first run's tables.  The first run is the sweep
// called in a child of the test, with a hook that stops it right after the
// close and waits for the test to let it go on.
TEST(Faults, RunHeldUpWhileClosingItsTablesLetsNoOtherRunChangeThem) {
    // Six points with eigenvectors.
    const std::string answers = "1\n0 0.5 0.1\n0\n0.1 0.2\n1\n";
    ScratchDirectory sound;
    ASSERT_EQ(runProgram(sound, answers).status, 0);
    for (const int held : {30, 20}) {
        SCOPED_TRACE("held up after closing fort." + std::to_string(held));
        ScratchDirectory dir, second;
        int closed[2], goOn[2];
        ASSERT_EQ(::pipe(closed), 0);
        ASSERT_EQ(::pipe(goOn), 0);
        RunOptions options{answers};
        options.inPlaceOfProgram = [&] {
            ::close(closed[0]);
            ::close(goOn[1]);
            RunHooks hooks;
            hooks.tableClosed = [&](int channel) {
                if (channel != held) return;
                char byte = 1;
                if (::write(closed[1], &byte, 1) != 1 || ::read(goOn[0], &byte, 1) != 1) {
                    ::_exit(125);
                }
            };
            return runLevelSweep(std::move(hooks));
        };
        ProgramRun first(dir, options);
        ::close(closed[1]);
        ::close(goOn[0]);
        char byte = 0;
        ASSERT_EQ(::read(closed[0], &byte, 1), 1) << "the run ended before the hook";

        // The second run, in the same folder, its own console files elsewhere.
        RunOptions secondOptions{"2\n0 0 1\n0\n0 0\n0\n"};
        secondOptions.inChild = [&dir] {
            if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
        };
        const RunResult run = runProgram(second, secondOptions);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, failureReport(265, lockedMessage));
        for (const char* table : tableNames) {
            EXPECT_TRUE(readFile(dir / table) == readFile(sound / table)) << table;
        }

        ASSERT_EQ(::write(goOn[1], &byte, 1), 1);
        ::close(goOn[1]);
        ::close(closed[0]);
        EXPECT_EQ(first.wait().status, 0);
        for (const char* table : tableNames) {
            EXPECT_TRUE(readFile(dir / table) == readFile(sound / table)) << table;
        }
    }
}

// Two names of one file, or a table that is standard output or standard
// error: the run refuses before its first record, whatever the outputs'
// order; a device takes any number of them.
struct SharedFileCase {
    const char* name;
    std::function<void(const ScratchDirectory&)> arrange;
    std::function<void()> inChild;  // puts standard output or error on a table
    int status;
    std::string err;  // on standard error, where that is not a table
    std::vector<std::pair<const char*, std::string>> files;
};

void PrintTo(const SharedFileCase& c, std::ostream* os) { *os << c.name; }

class SharedFiles : public ::testing::TestWithParam<SharedFileCase> {};

TEST_P(SharedFiles, AreRefusedBeforeAnyRecordUnlessOnADevice) {
    const SharedFileCase& c = GetParam();
    ScratchDirectory dir;
    if (c.arrange) c.arrange(dir);
    RunOptions options{"1\n0 1 0.1\n0\n0.1 0.2\n1\n"};
    options.inChild = c.inChild;
    const RunResult run = runProgram(dir, options);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    for (const auto& [file, bytes] : c.files) EXPECT_EQ(readFile(dir / file), bytes) << file;
}

void putOnTable(int standard, const char* table) {
    const int fd = ::open(table, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::dup2(fd, standard) < 0) ::_exit(126);
    ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Program, SharedFiles,
    ::testing::Values(
        SharedFileCase{"VectorsALinkToTheLevels",
                       [](auto& d) { fs::create_symlink("fort.10", d / "fort.30"); },
                       nullptr,
                       2,
                       failureReport(270, "fort.30 and fort.10 are the same file"),
                       {{"fort.10", "<missing>"}, {"fort.20", "<missing>"}}},
        SharedFileCase{"GapsAHardLinkOfTheLevels",
                       [](auto& d) {
                           writeFile(d / "fort.10", "old levels");
                           fs::create_hard_link(d / "fort.10", d / "fort.20");
                       },
                       nullptr,
                       2,
                       failureReport(268, "fort.20 and fort.10 are the same file"),
                       {{"fort.10", "old levels"}, {"fort.30", "<missing>"}}},
        // The shell has emptied the table already; the prompts go there.
        SharedFileCase{"LevelsStandardOutput",
                       nullptr,
                       [] { putOnTable(STDOUT_FILENO, "fort.10"); },
                       2,
                       failureReport(265, "fort.10 and standard output are the same file"),
                       {{"fort.10", prompts()}, {"fort.20", "<missing>"}}},
        SharedFileCase{
            "GapsStandardError",
            nullptr,
            [] { putOnTable(STDERR_FILENO, "fort.20"); },
            2,
            "",
            {{"fort.20", failureReport(268, "fort.20 and standard error are the same file")},
             {"fort.10", "<missing>"}}},
        SharedFileCase{"EveryTableOnADevice",
                       [](auto& d) {
                           for (const char* table : {"fort.10", "fort.20", "fort.30"}) {
                               fs::create_symlink("/dev/zero", d / table);
                           }
                       },
                       nullptr,
                       0,
                       "",
                       {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Faults, MemoryThatRunsOutIsReportedAndTheEigenvectorBufferTakenOnlyForVectors) {
    if (addressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer cannot run under a limit on the address space";
    }
    // The smallest limit on the address space, to 64 KiB, under which the
    // sweep without eigenvectors completes; the eigenvector table's buffer
    // (1 MiB) does not fit there as well, and its record reports it.
    const std::string withoutVectors = "1\n0 1 0.1\n0\n0.1 0.2\n0\n";
    const std::string withVectors = "1\n0 1 0.1\n0\n0.1 0.2\n1\n";
    const auto runUnder = [](rlim_t limit, const std::string& answers) {
        ScratchDirectory dir;
        RunOptions options{answers};
        options.inChild = [limit] {
            const rlimit space{limit, limit};
            ::setrlimit(RLIMIT_AS, &space);
        };
        RunResult run = runProgram(dir, options);
        run.out = readFile(dir / "fort.10");  // the level table in place of the prompts
        return run;
    };
    constexpr rlim_t step = 64 << 10;
    rlim_t fails = 1 << 20, completes = 256 << 20;
    ASSERT_EQ(runUnder(completes, withoutVectors).status, 0);
    while (completes - fails > step) {
        const rlim_t middle = (fails + completes) / 2 / step * step;
        (runUnder(middle, withoutVectors).status == 0 ? completes : fails) = middle;
    }
    RecordProperty("smallest address space without vectors (KiB)", std::to_string(completes >> 10));
    const RunResult sound = runUnder(completes, withoutVectors);
    EXPECT_EQ(sound.status, 0) << sound.err;
    EXPECT_EQ(sound.out.size(), std::size_t{11} * 16 * 29);
    const RunResult vectors = runUnder(completes, withVectors);
    EXPECT_EQ(vectors.status, 2);
    EXPECT_EQ(vectors.err, failureReport(270, "Cannot allocate memory"));
    // The first point's levels, written before its first vector record.
    EXPECT_EQ(vectors.out.size(), std::size_t{16} * 29);

    // Below that limit, down to where the system cannot even load the
    // program (status 127), every allocation that fails is reported at its
    // statement: the buffer of standard output at the first prompt, the
    // solver's arrays at the first level record.  Never an abort.
    const std::regex reported(
        R"(At line (41|265) of file vandrolik\nRuntime error: Cannot allocate memory\n)");
    int reports = 0;
    for (rlim_t limit = completes; limit >= completes - (1 << 20); limit -= 16 << 10) {
        SCOPED_TRACE(std::to_string(limit >> 10) + " KiB");
        const RunResult run = runUnder(limit, withoutVectors);
        if (run.status == 127) break;
        ASSERT_TRUE(run.status == 0 || run.status == 2) << run.status << " " << run.err;
        if (run.status == 2) {
            EXPECT_TRUE(std::regex_match(run.err, reported)) << run.err;
            EXPECT_EQ(run.out, "<missing>");  // no table left behind
            ++reports;
        }
    }
    EXPECT_GT(reports, 0);
}

TEST(Faults, FullFileSystemLeavesEveryTableAtAWholeRecord) {
    ScratchDirectory sound, dir;
    const SmallFileSystem small(dir / "small");
    if (!small.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << small.why();
    ASSERT_EQ(runProgram(sound, sweepWithVectors).status, 0);
    RunOptions options{sweepWithVectors};
    // The tables on the small file system, standard error beside it.
    options.inChild = [] {
        if (::chdir("small") != 0) ::_exit(126);
    };
    const RunResult run = runProgram(dir, options);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err == failureReport(265, "No space left on device")
                || run.err == failureReport(268, "No space left on device")
                || run.err == failureReport(270, "No space left on device"))
        << run.err;
    for (const auto& [table, record] :
         {std::pair{"fort.10", 29U}, {"fort.20", 29U}, {"fort.30", 57U}}) {
        SCOPED_TRACE(table);
        const std::string kept = readFile(dir / "small" / table);
        EXPECT_TRUE(isPrefix(kept, readFile(sound / table)));
        EXPECT_EQ(kept.size() % record, 0U);
    }
}

TEST(Faults, ItemTooLongForTheMemoryEndsTheRunWithTheReport) {
    if (addressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer cannot run under a limit on the address space";
    }
    // The program needs a few megabytes; the item's text, 48 MiB of digits,
    // cannot double its buffer once more within 64 MiB.
    constexpr rlim_t addressSpace = 64 << 20;
    ScratchDirectory dir;
    RunOptions options{std::string(48 << 20, '1') + "\n0 0 1\n0\n0 0\n0\n"};
    options.inChild = [] {
        const rlimit limit{addressSpace, addressSpace};
        ::setrlimit(RLIMIT_AS, &limit);
    };
    const RunResult run = runProgram(dir, options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, failureReport(43, "Out of memory"));
    EXPECT_EQ(run.out, firstPrompt);
    EXPECT_FALSE(fs::exists(dir / "fort.10"));
}

}  // namespace
}  // namespace vandrolik::test
