// A table channel on its own, in a scratch working folder: the failures of
// opening and closing a table come back as values.
#include "tables/table_channel.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/scratch_folder.h"
#include "tables/file_identity.h"
#include "tables/output_error.h"
#include "tables/table_format.h"
#include "tables/write_table_record.h"

namespace vandrolik {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

constexpr std::size_t recordBytes = levelRecordSize;

void writeRecords(TableChannel& table, int count) {
    const ExpField d1 = expField(1.0);
    for (int i = 0; i < count; ++i) ASSERT_FALSE(writeTableRecord(table, d1, i));
}

TEST(TableChannel, GivesUpANameThatLeadsToADeletedFile) {
    // A name in /proc that leads to a file no longer in any folder: every
    // open finds that file, without a name, and a round more cannot help.
    const ScratchFolder folder;
    const int fd = ::open("deleted", O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::unlink("deleted"), 0);
    fs::create_symlink("/proc/self/fd/" + std::to_string(fd), "fort.10");
    TableChannel table(10, 265);
    const std::error_code error = table.connect();
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(error.message(), "No such file or directory");
    EXPECT_FALSE(table.connected());
    // Kept: the next record gives the same failure at once.
    EXPECT_EQ(table.connect(), error);
    ::close(fd);
}

// What happens to a written table's name before the end of the run.
struct NameCase {
    const char* name;
    std::function<void()> meanwhile;
    std::error_code error;
    const char* message;  // of the error, "" for none
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class TableAtTheEnd : public ::testing::TestWithParam<NameCase> {};

TEST_P(TableAtTheEnd, FailsWhenItsNameNoLongerLeadsToTheFileWritten) {
    const NameCase& c = GetParam();
    const ScratchFolder folder;
    if (std::string(c.name) == "DeviceLinkRemoved") fs::create_symlink("/dev/null", "fort.10");
    TableChannel table(10, 265);
    writeRecords(table, 3);
    ASSERT_FALSE(table.flush());
    c.meanwhile();
    const std::error_code error = table.close();
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(error ? error.message() : "", c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TableAtTheEnd,
    ::testing::Values(NameCase{"Intact", [] {}, {}, ""},
                      NameCase{"Deleted", [] { fs::remove("fort.10"); },
                               OutputError::deletedDuringRun,
                               "The table was deleted during the run"},
                      NameCase{"RenamedAway", [] { fs::rename("fort.10", "kept"); },
                               OutputError::deletedDuringRun,
                               "The table was deleted during the run"},
                      NameCase{"ReplacedByAnotherFile",
                               [] {
                                   { std::ofstream("other") << "other"; }
                                   fs::rename("other", "fort.10");
                               },
                               OutputError::replacedDuringRun,
                               "The table was replaced by another file during the run"},
                      // A device keeps no records: nothing is lost with its name.
                      NameCase{"DeviceLinkRemoved", [] { fs::remove("fort.10"); }, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableChannel, FifoThatIsFullTakesOnlyWholeRecords) {
    // A FIFO of one page that nobody reads, written without waiting (as after
    // a stop signal): the first piece of whole records fits, the next does
    // not, and the system takes none of it.  Written as it comes, the buffer
    // would fill the page and stop inside a record.
    const ScratchFolder folder;
    ASSERT_EQ(::mkfifo("fort.10", 0600), 0);
    TableChannel table(10, 265);
    ASSERT_FALSE(table.connect());
    const long page = ::sysconf(_SC_PAGESIZE);
    ASSERT_EQ(::fcntl(table.fd(), F_SETPIPE_SZ, page), page);
    ASSERT_EQ(::fcntl(table.fd(), F_SETFL, ::fcntl(table.fd(), F_GETFL) | O_NONBLOCK), 0);
    writeRecords(table, 8192 / recordBytes);  // a buffer full
    EXPECT_EQ(table.flush(), std::errc::resource_unavailable_try_again);
    // What the FIFO holds, read through the table's own descriptor.
    int held = 0;
    ASSERT_EQ(::ioctl(table.fd(), FIONREAD, &held), 0);
    EXPECT_EQ(static_cast<std::size_t>(held), PIPE_BUF / recordBytes * recordBytes);
    EXPECT_FALSE(table.close());
}

TEST(TableChannel, LockedTableIsAValueWithItsOwnMessage) {
    const std::error_code locked = OutputError::locked;
    EXPECT_EQ(locked.category().name(), std::string("vandrolik"));
    EXPECT_EQ(locked.message(), "Another run is writing this table (it is locked)");
    EXPECT_NE(locked,
              std::error_code(static_cast<int>(OutputError::locked), std::generic_category()));
}

TEST(FileIdentity, OnlyRegularFilesAndFifosAreComparedAndTwoOpensOfOneAgree) {
    const ScratchFolder folder;
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    { std::ofstream("file") << "x"; }
    const char* comparable[] = {"file", "fifo"};
    for (const char* name : comparable) {
        SCOPED_TRACE(name);
        const int first = ::open(name, O_RDWR), second = ::open(name, O_RDWR);
        EXPECT_TRUE(sharedFileIdentity(first).has_value());
        EXPECT_EQ(sharedFileIdentity(first), sharedFileIdentity(second));
        ::close(first);
        ::close(second);
    }
    const int file = ::open("file", O_RDWR), fifo = ::open("fifo", O_RDWR);
    EXPECT_NE(sharedFileIdentity(file), sharedFileIdentity(fifo));
    const int device = ::open("/dev/null", O_RDWR);
    EXPECT_FALSE(sharedFileIdentity(device).has_value());
    EXPECT_FALSE(sharedFileIdentity(-1).has_value());
    for (const int fd : {file, fifo, device}) ::close(fd);
}

}  // namespace
}  // namespace vandrolik
