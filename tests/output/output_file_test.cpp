/*
 * Runs OutputFile on real files, links, devices and FIFOs, and reads back the contents, the mode
 * bits and the names left in a scratch folder. Most tests go through writeWhole, which opens,
 * writes and commits in that order; two stop before the commit to look at the state in between.
 * For a regular file the rule is that the target changes only at the commit and that no temporary
 * file outlives the output, whether it ends by commit, error or signal. Limits and signals that
 * would harm the test process itself are confined to a child started by inChild, which reports
 * through its wait status.
 */
#include "output/output_file.h"

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scratch_folder.h"

namespace vandrolik {
namespace {

using testing::contents;
using testing::put;
using testing::ScratchFolder;

// Follows links, as stat does. The mask drops the file type from st_mode, so that the result
// compares directly with values such as 0644; a failed stat is reported and gives 0, as s starts
// zeroed.
mode_t modeOf(const std::string& path) {
    struct stat s {};
    EXPECT_EQ(::stat(path.c_str(), &s), 0) << path;
    return s.st_mode & 07777;
}

// Writes text as the whole of path; the first error, or none.
std::error_code writeWhole(const std::string& path, const std::string& text) {
    // A step runs only if those before it succeeded, so a failed write is never committed; out is
    // then destroyed on return without a commit.
    OutputFile out;
    std::error_code error = out.open(path);
    if (!error) error = out.write(text);
    if (!error) error = out.commit();
    return error;
}

TEST(OutputFile, ReplacesAFileWholeAndKeepsItsBits) {
    ScratchFolder folder;
    // The umask belongs to the whole process: it is fixed here so that the expected bits do not
    // depend on the caller's, and put back below.
    const mode_t oldMask = ::umask(022);
    // An error_code is true when it holds an error, so EXPECT_FALSE means success here and in the
    // tests below.
    EXPECT_FALSE(writeWhole(folder / "new.csv", "first\n"));
    EXPECT_EQ(contents(folder / "new.csv"), "first\n");
    EXPECT_EQ(modeOf(folder / "new.csv"), 0644U) << "a new file: 0666 less the umask";

    // An existing file keeps its bits, whatever the umask.
    put(folder / "private.csv", "old\n");
    ::chmod((folder / "private.csv").c_str(), 0600);
    // A file created anew under this umask would get 0644. The two modes differ from that in both
    // directions: 0600 has fewer bits, and 0664 has the group's write bit, which the umask would
    // clear.
    put(folder / "wide.csv", "old\n");
    ::chmod((folder / "wide.csv").c_str(), 0664);
    EXPECT_FALSE(writeWhole(folder / "private.csv", "new\n"));
    EXPECT_FALSE(writeWhole(folder / "wide.csv", "new\n"));
    ::umask(oldMask);
    EXPECT_EQ(modeOf(folder / "private.csv"), 0600U);
    EXPECT_EQ(modeOf(folder / "wide.csv"), 0664U);
    EXPECT_EQ(contents(folder / "private.csv"), "new\n");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"new.csv", "private.csv", "wide.csv"}))
        << "no temporary file left beside the outputs";
}

TEST(OutputFile, TheOldFileStaysUntilTheCommit) {
    ScratchFolder folder;
    put(folder / "levels.csv", "old\n");
    {
        // The inner block ends the life of out before any commit, so its destructor has run when
        // the checks after the block are made.
        OutputFile out;
        ASSERT_FALSE(out.open(folder / "levels.csv"));
        ASSERT_FALSE(out.write("new, not finished\n"));
        EXPECT_EQ(contents(folder / "levels.csv"), "old\n") << "written before the commit";
        EXPECT_EQ(folder.names().size(), 2U) << "the temporary file lies beside the target";
    }
    EXPECT_EQ(contents(folder / "levels.csv"), "old\n") << "an output dropped without commit";
    EXPECT_EQ(folder.names(), std::set<std::string>{"levels.csv"});
}

TEST(OutputFile, FollowsLinksToTheFileTheyName) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "data");
    put(folder / "data/table.csv", "old\n");
    // A relative link to a relative link, and a link to a name not yet taken.
    std::filesystem::create_symlink("data/table.csv", folder / "first");
    // A relative link is resolved from the folder that holds it, not from the working directory:
    // second leads to first, and that to data/table.csv.
    std::filesystem::create_symlink("first", folder / "second");
    std::filesystem::create_symlink("data/later.csv", folder / "dangling");
    EXPECT_FALSE(writeWhole(folder / "second", "new\n"));
    EXPECT_FALSE(writeWhole(folder / "dangling", "later\n"));
    // is_symlink looks at the link itself, so these checks fail if the commit put a regular file
    // in a link's place.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "first"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "second"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling"));
    EXPECT_EQ(contents(folder / "data/table.csv"), "new\n");
    EXPECT_EQ(contents(folder / "data/later.csv"), "later\n");
    std::string target;
    EXPECT_FALSE(followLinks(folder / "second", target));
    EXPECT_EQ(target, folder / "data/table.csv");

    // A link to itself never reaches a file, so following it must end with an error and not run
    // on.
    std::filesystem::create_symlink("loop", folder / "loop");
    EXPECT_EQ(writeWhole(folder / "loop", "x"), std::errc::too_many_symbolic_link_levels);
}

// Each case: the output and the system's error that writing to it must
// report.
TEST(OutputFile, ReportsTheCauseOfAFailedOutput) {
    ScratchFolder folder;
    std::filesystem::create_symlink("/dev/full", folder / "full");
    std::filesystem::create_directory(folder / "folder");
    struct Case {
        std::string path;
        int error;
    };
    // Writes to /dev/full fail for lack of space, so the first two cases fail after the path was
    // found; a folder as the target and a missing parent folder fail for the path itself.
    const Case cases[] = {
        {"/dev/full", ENOSPC},
        {folder / "full", ENOSPC},  // a link to the full device
        {folder / "folder", EISDIR},
        {folder / "missing/table.csv", ENOENT},
    };
    for (const Case& c : cases) {
        const std::error_code error = writeWhole(c.path, std::string(1 << 16, 'x'));
        EXPECT_EQ(error.value(), c.error) << c.path << ": " << error.message();
        // The category is compared by identity: the same number in system_category would fail
        // here.
        EXPECT_EQ(error.category(), std::generic_category()) << c.path;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "full")) << "the link was replaced";
    EXPECT_EQ(folder.names(), (std::set<std::string>{"folder", "full"}));
}

TEST(OutputFile, WritesDevicesAndFifosStraight) {
    ScratchFolder folder;
    // A device that discards what it is given; the test would replace it if
    // it were a regular file, so it runs only on the device.
    if (!std::filesystem::is_character_file("/dev/zero")) GTEST_SKIP() << "/dev/zero is no device";
    EXPECT_FALSE(writeWhole("/dev/zero", "discarded\n"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/zero"));

    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // The reader must be there first, as opening a FIFO for writing may block until one exists.
    // O_NONBLOCK lets this open return at once although no writer is there yet.
    const int reader = ::open((folder / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(writeWhole(folder / "fifo", "through the fifo\n"));
    char got[64] = {};
    // The text is 17 bytes long and waits in the FIFO after the writer has closed it, as the
    // reader is still open. The rest of got stays zero and ends the string built from it below.
    EXPECT_EQ(::read(reader, got, sizeof got), 17);
    ::close(reader);
    EXPECT_EQ(std::string(got), "through the fifo\n");
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "fifo")) << "the FIFO was replaced by a file";
    EXPECT_EQ(folder.names(), std::set<std::string>{"fifo"});
}

// Runs body in a child process and returns its wait status.
template <class Body>
int inChild(Body body) {
    // The child has a copy of the parent's objects, the ScratchFolder among them. It must leave by
    // _exit, which runs no destructors: otherwise it could remove the folder that the parent still
    // has to look at.
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(OutputFile, AFileSizeLimitLeavesTheOldFile) {
    ScratchFolder folder;
    put(folder / "table.csv", "old\n");
    const int status = inChild([&] {
        // By default SIGXFSZ ends the process; when it is ignored, the write past the limit fails
        // with EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // The hard limit is lowered too, which an unprivileged process cannot undo, hence the
        // child.
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // 5000 bytes against a limit of 1000. The exit status carries the verdict to the parent: 3
        // for EFBIG, 4 for anything else.
        const std::error_code error = writeWhole(folder / "table.csv", std::string(5000, 'x'));
        ::_exit(error.value() == EFBIG ? 3 : 4);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "not the file size limit's EFBIG";
    EXPECT_EQ(contents(folder / "table.csv"), "old\n");
    EXPECT_EQ(folder.names(), std::set<std::string>{"table.csv"});
}

TEST(OutputFile, TheSignalsThatEndAToolRemoveTheTemporaryFile) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(signal);
        ScratchFolder folder;
        put(folder / "table.csv", "old\n");
        // A process ended by a signal runs no destructors, so the removal cannot be left to that
        // of out. Exit status 6 means that the output could not be set up, 5 that the process
        // outlived the signal.
        const int status = inChild([&] {
            OutputFile out;
            if (out.open(folder / "table.csv") || out.write("half a table\n")) ::_exit(6);
            ::raise(signal);
            ::_exit(5);
        });
        // Removing the file and then calling exit would not do: the parent must see the signal
        // itself as the cause of the end.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not ended by the signal";
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(contents(folder / "table.csv"), "old\n");
        EXPECT_EQ(folder.names(), std::set<std::string>{"table.csv"});
    }
}

}  // namespace
}  // namespace vandrolik
