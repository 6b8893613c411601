// The outputs of a run without the process around them, in a scratch
// working folder: which outputs are one file, the tables connected before
// the sweep and closed after it, each failure a value at its statement.
#include "sweep/run_outputs.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/scratch_folder.h"
#include "sweep/find_shared_file.h"
#include "sweep/sweep_levels.h"
#include "sweep/sweep_settings.h"

namespace vandrolik {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The five outputs of a run, each opened by a name in the folder: "a" to "e"
// are regular files, "a-hard" a hard link to "a", "a-soft" a symbolic link
// to it, "fifo" a FIFO, and /dev/zero a device.
struct SharingCase {
    const char* name;
    std::array<const char*, 5> paths;  // standard output, standard error, the three tables
    int statement;                     // 0: none are one file
    const char* message;
};

void PrintTo(const SharingCase& c, std::ostream* os) { *os << c.name; }

class SharedFiles : public ::testing::TestWithParam<SharingCase> {};

TEST_P(SharedFiles, FirstOutputThatIsOneFileWithAnEarlierOneFailsAtItsStatement) {
    const SharingCase& c = GetParam();
    const ScratchFolder folder;
    for (const char* file : {"a", "b", "c", "d", "e"}) writeText(file, file);
    fs::create_hard_link("a", "a-hard");
    fs::create_symlink("a", "a-soft");
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    constexpr std::array<const char*, 5> names = {"standard output", "standard error", "fort.10",
                                                  "fort.20", "fort.30"};
    constexpr std::array<int, 5> statements = {0, 0, 265, 268, 270};
    std::array<NamedOutput, 5> outputs{};
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        outputs[i] = {names[i], ::open(c.paths[i], O_RDWR), statements[i]};
        ASSERT_GE(outputs[i].fd, 0) << c.paths[i];
    }
    const std::optional<RunFailure> failure = findSharedFile(outputs);
    if (c.statement == 0) {
        EXPECT_FALSE(failure.has_value()) << failure->message();
    } else {
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->statement, c.statement);
        EXPECT_EQ(failure->message(), c.message);
    }
    for (const NamedOutput& output : outputs) ::close(output.fd);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, SharedFiles,
    ::testing::Values(SharingCase{"AllApart", {"a", "b", "c", "d", "e"}, 0, ""},
                      SharingCase{"VectorsTheLevelTableByItsName",
                                  {"a", "b", "c", "d", "c"},
                                  270,
                                  "fort.30 and fort.10 are the same file"},
                      SharingCase{"VectorsTheLevelTableByALink",
                                  {"b", "c", "a", "d", "a-soft"},
                                  270,
                                  "fort.30 and fort.10 are the same file"},
                      SharingCase{"GapsAHardLinkOfTheLevels",
                                  {"b", "c", "a", "a-hard", "d"},
                                  268,
                                  "fort.20 and fort.10 are the same file"},
                      SharingCase{"LevelsStandardOutput",
                                  {"a", "b", "a-hard", "c", "d"},
                                  265,
                                  "fort.10 and standard output are the same file"},
                      SharingCase{"GapsStandardError",
                                  {"a", "b", "c", "b", "d"},
                                  268,
                                  "fort.20 and standard error are the same file"},
                      SharingCase{"OneFifoTwice",
                                  {"a", "b", "fifo", "fifo", "c"},
                                  268,
                                  "fort.20 and fort.10 are the same file"},
                      // The first table in order that is one file with another fails.
                      SharingCase{"TwoPairs",
                                  {"a", "b", "c", "a", "c"},
                                  268,
                                  "fort.20 and standard output are the same file"},
                      // Standard output and error in one file are the shell's choice; a
                      // device (as /dev/null, or /dev/zero here, which discards as much)
                      // takes any number of outputs.
                      SharingCase{
                          "StandardOutputAndErrorOneFile", {"a", "a", "b", "c", "d"}, 0, ""},
                      SharingCase{"AllOnADevice",
                                  {"/dev/zero", "/dev/zero", "/dev/zero", "/dev/zero", "/dev/zero"},
                                  0,
                                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Standard output of the outputs in these tests: nowhere, so that the
// collected prompts (none) do not mix with the test's own output.
class Outputs : public ::testing::Test {
protected:
    Outputs() : console_(::open("/dev/null", O_WRONLY)) {}
    ~Outputs() override { ::close(console_); }
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;

    int console() const { return console_; }

private:
    int console_;
};

TEST_F(Outputs, TablesThatAreOneFileAreGivenUpBeforeAnyRecordAndLeftAsTheyWere) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int statement;
        const char* message;
        std::array<const char*, 3> after;  // the tables' contents afterwards
    };
    const Case cases[] = {
        {"LinkToAMissingLevelTable",
         [] { fs::create_symlink("fort.10", "fort.30"); },
         270,
         "fort.30 and fort.10 are the same file",
         {"<missing>", "<missing>", "<missing>"}},
        {"LinkToAnOldLevelTable",
         [] {
             writeText("fort.10", "old levels");
             fs::create_symlink("fort.10", "fort.30");
         },
         270,
         "fort.30 and fort.10 are the same file",
         {"old levels", "<missing>", "old levels"}},
        {"HardLink",
         [] {
             writeText("fort.10", "old levels");
             fs::create_hard_link("fort.10", "fort.20");
         },
         268,
         "fort.20 and fort.10 are the same file",
         {"old levels", "old levels", "<missing>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder folder;
        c.arrange();
        RunOutputs outputs(console());
        const std::optional<RunFailure> failure = connectTables(outputs, true);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->statement, c.statement);
        EXPECT_EQ(failure->message(), c.message);
        EXPECT_FALSE(closeOutputs(outputs).has_value());
        const char* tables[] = {"fort.10", "fort.20", "fort.30"};
        for (std::size_t t = 0; t < 3; ++t)
            EXPECT_EQ(contentOf(tables[t]), c.after[t]) << tables[t];
    }
}

// A sweep of three points with eigenvectors.
SweepSettings threePoints() {
    SweepSettings s;
    s.J = 1;
    s.D1min = 0;
    s.D1max = 1;
    s.step = 0.5;
    s.ratioE1D1 = 0.1;
    s.ratioE2D2 = 0.2;
    s.matz = 1;
    return s;
}

TEST_F(Outputs, TableThatCannotBeOpenedStopsTheSweepAtItsFirstRecord) {
    struct Case {
        const char* directory;  // the table that is a folder
        int statement;
        std::size_t levelBytes;  // kept in fort.10
    };
    // A missing level table ends the sweep at the first point, before any
    // gap; a missing gap table after the first point's levels.
    constexpr std::size_t levelsOfAPoint = std::size_t{16} * 29;
    const Case cases[] = {
        {"fort.10", 265, 0}, {"fort.20", 268, levelsOfAPoint}, {"fort.30", 270, levelsOfAPoint}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        const ScratchFolder folder;
        fs::create_directory(c.directory);
        RunOutputs outputs(console());
        ASSERT_FALSE(connectTables(outputs, true).has_value());
        const std::optional<RunFailure> failure = sweepLevels(outputs, threePoints(), 2);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->statement, c.statement);
        EXPECT_EQ(failure->message(), "Is a directory");
        EXPECT_EQ(failure->error, std::errc::is_a_directory);
        EXPECT_FALSE(closeOutputs(outputs).has_value());
        if (c.levelBytes == 0) {
            EXPECT_FALSE(fs::exists("fort.20"));
        } else {
            EXPECT_EQ(fs::file_size("fort.10"), c.levelBytes);
        }
    }
}

TEST_F(Outputs, TableWhoseNameNoLongerLeadsToItFailsAtTheEndOfTheRun) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        int statement;
        const char* message;
    };
    const Case cases[] = {
        {"LevelsDeleted", [] { fs::remove("fort.10"); }, 265,
         "The table was deleted during the run"},
        {"LevelsAndGapsDeleted",
         [] {
             fs::remove("fort.10");
             fs::remove("fort.20");
         },
         265, "The table was deleted during the run"},
        {"GapsReplaced",
         [] {
             writeText("new", "new");
             fs::rename("new", "fort.20");
         },
         268, "The table was replaced by another file during the run"},
        {"VectorsMoved", [] { fs::rename("fort.30", "kept"); }, 270,
         "The table was deleted during the run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder folder;
        RunOutputs outputs(console());
        ASSERT_FALSE(connectTables(outputs, true).has_value());
        ASSERT_FALSE(sweepLevels(outputs, threePoints(), 2).has_value());
        c.meanwhile();
        const std::optional<RunFailure> failure = closeOutputs(outputs);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->statement, c.statement);
        EXPECT_EQ(failure->message(), c.message);
    }
}

}  // namespace
}  // namespace vandrolik
