#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "answers/byte_source.h"
#include "answers/read_answer.h"

namespace vandrolik {
namespace {

// The program reads its answers from standard input, which it shares with
// whatever runs after it: an answer read through a descriptor must leave the
// bytes after its last line end in the descriptor, including when it had to
// look past a CR to tell a line end from a blank.
struct Case {
    std::string_view input;
    std::size_t count;
    double first;
    std::string_view failure;
    std::string_view left;  // still in the pipe after the answer
};

const Case cases[] = {
    {"1.5 7 8\n2\n", 1, 1.5, "", "2\n"},
    {"1\n/\n5 6\n", 3, 1, "", "5 6\n"},
    {"1.5\r\n2\r\n", 1, 1.5, "", "2\r\n"},
    {"1.5\r7\n2\n", 1, 1.5, "", "2\n"},
    {"+\r\n5\n", 1, 99, "Bad real number in item 1 of list input", "5\n"},
    {"1.5q3 9\n4\n", 1, 99, "Bad real number in item 1 of list input", "4\n"},
};

// Everything left in the read end of a pipe whose write end is closed.
std::string drain(int fd) {
    std::string left;
    char buffer[64];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        left.append(buffer, static_cast<std::size_t>(got));
    }
    return left;
}

// A descriptor that reads `input`: the read end of a pipe (read byte by byte)
// or a regular file (read in blocks and given back at the end of the answer).
int descriptorHolding(std::string_view input, bool regularFile) {
    if (regularFile) {
        char name[] = "/tmp/vandrolik-input-XXXXXX";
        const int fd = ::mkstemp(name);
        ::unlink(name);
        EXPECT_EQ(::write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
        ::lseek(fd, 0, SEEK_SET);
        return fd;
    }
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    EXPECT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(fds[1]);
    return fds[0];
}

TEST(FileByteSource, AnswerLeavesTheRestInTheDescriptor) {
    for (const bool regularFile : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(regularFile ? "file: " : "pipe: ") + std::string(c.input));
            const int fd = descriptorHolding(c.input, regularFile);
            FileByteSource in(fd);
            double targets[3] = {99, 99, 99};
            const AnswerOutcome outcome = readAnswer(in, std::span<double>(targets, c.count));
            EXPECT_EQ(outcome.failure, c.failure);
            EXPECT_EQ(targets[0], c.first);
            EXPECT_EQ(drain(fd), c.left);
            ::close(fd);
        }
    }
}

TEST(FileByteSource, ConsecutiveAnswersFromAFileReadInBlocks) {
    // Longer than one block, so the answers straddle block boundaries.
    std::string input;
    for (int i = 0; i < 20000; ++i) input += std::to_string(i) + " x\n";
    const int fd = descriptorHolding(input, true);
    FileByteSource in(fd);
    for (int i = 0; i < 20000; i += 2) {
        double value = -1;
        ASSERT_TRUE(readAnswer(in, std::span<double>(&value, 1)).ok());
        EXPECT_EQ(value, i);
        // What is left in the file is what a byte-by-byte reader would leave.
        const std::string rest = std::to_string(i + 1) + " x\n";
        char got[32] = {};
        ASSERT_EQ(::read(fd, got, rest.size()), static_cast<ssize_t>(rest.size()));
        EXPECT_EQ(std::string(got), rest);
    }
    ::close(fd);
}

TEST(FileByteSource, ClosedOrFailingDescriptorIsTheEndOfInput) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[1]);
    FileByteSource empty(fds[0]);
    EXPECT_EQ(empty.next(), ByteSource::endOfInput);
    ::close(fds[0]);
    FileByteSource invalid(-1);
    EXPECT_EQ(invalid.next(), ByteSource::endOfInput);
}

}  // namespace
}  // namespace vandrolik
