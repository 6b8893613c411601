// The buffer in front of a descriptor: a write that fails is reported once,
// with the system's error as a value, and its bytes are dropped, not tried
// again.
#include "tables/buffered_file.h"

#include <csignal>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vandrolik {
namespace {

TEST(BufferedFile, FailedWriteIsReportedOnceAndItsBytesDropped) {
    // A pipe whose reader is gone fails with EPIPE, not by the signal.
    std::signal(SIGPIPE, SIG_IGN);
    int gone[2];
    ASSERT_EQ(::pipe(gone), 0);
    ::close(gone[0]);
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    struct Case {
        const char* name;
        int fd;
        std::errc error;
        const char* message;  // the system's text, as the report shows it
    };
    const Case cases[] = {
        {"device full", full, std::errc::no_space_on_device, "No space left on device"},
        {"reader gone", gone[1], std::errc::broken_pipe, "Broken pipe"},
        {"not open", -1, std::errc::bad_file_descriptor, "Bad file descriptor"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BufferedFile out(64);
        out.attach(c.fd);
        // Collected, not yet written: no failure yet.
        EXPECT_FALSE(out.append("a record\r\n"));
        const std::error_code error = out.flush();
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(error.message(), c.message);
        // Dropped: nothing is left to write, so nothing fails again.
        EXPECT_FALSE(out.flush());
        // More than the buffer holds goes straight through, and fails at once.
        EXPECT_EQ(out.append(std::string(65, 'x')), c.error);
    }
    ::close(gone[1]);
    ::close(full);
}

TEST(BufferedFile, TakesItsMemoryOnlyWhenBytesArrive) {
    BufferedFile out(std::size_t{1} << 20);
    EXPECT_EQ(out.room(), 0U);
    char* room = nullptr;
    ASSERT_FALSE(out.reserve(10, room));
    EXPECT_NE(room, nullptr);
    EXPECT_EQ(out.room(), std::size_t{1} << 20);
}

}  // namespace
}  // namespace vandrolik
