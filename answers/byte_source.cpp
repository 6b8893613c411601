/*
 * Reads a descriptor in blocks if its offset can be moved back, else byte by byte, and returns
 * unread bytes by seeking.
 */
#include "answers/byte_source.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace vandrolik {

namespace {

// Whether the descriptor's offset can be moved back: a regular file.
bool canGiveBack(int fd) {
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::lseek(fd, 0, SEEK_CUR) >= 0;
}

}  // namespace

FileByteSource::FileByteSource(int fd) : fd_(fd), blockLength_(canGiveBack(fd) ? blockSize : 1) {}

int FileByteSource::refill() {
    position_ = filled_ = 0;
    for (;;) {
        const ssize_t got = ::read(fd_, block_, blockLength_);
        if (got > 0) {
            filled_ = static_cast<std::size_t>(got);
            return static_cast<unsigned char>(block_[position_++]);
        }
        if (got < 0 && errno == EINTR) continue;
        // A read of 0 bytes is the plain end of input and clears an earlier error.
        error_ = got < 0 ? errno : 0;
        return endOfInput;
    }
}

void FileByteSource::endAnswer() {
    const std::size_t unread = filled_ - position_;
    // With 100 bytes filled and 10 read, the offset moves back 90; a one-byte block leaves 0 and
    // needs no seek.
    if (unread > 0) ::lseek(fd_, -static_cast<off_t>(unread), SEEK_CUR);
    position_ = filled_ = 0;
}

}  // namespace vandrolik
