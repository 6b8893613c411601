/*
 * Reads a file of fixed-length records, each ending in CR LF, through one buffer. next() hands out
 * records in place and calls refill() when less than a whole record is unread; begin_ and end_
 * bound the unread bytes.
 */
#include "states/record_stream.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace vandrolik {

namespace {

// 1 MiB: the system calls are few, and the buffer stays in the caches.
constexpr std::size_t bufferBytes = std::size_t{1} << 20;

}  // namespace

RecordStream::RecordStream(std::string path, std::size_t recordBytes)
    : path_(std::move(path)), recordBytes_(recordBytes), buffer_(bufferBytes) {
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw TableError(path_ + ": cannot open: " + std::strerror(errno));
}

RecordStream::~RecordStream() {
    if (fd_ >= 0) ::close(fd_);
}

void RecordStream::fail(const std::string& what) const {
    throw TableError(path_ + ": record " + std::to_string(record_) + ": " + what);
}

void RecordStream::refill() {
    const std::size_t left = end_ - begin_;
    // A record split by the buffer's end moves to the front, so its remainder lands contiguously;
    // the ranges may overlap, hence memmove.
    std::memmove(buffer_.data(), buffer_.data() + begin_, left);
    begin_ = 0;
    end_ = left;
    // read() may deliver fewer bytes than asked, so only a return of 0 marks the end.
    while (!atEnd_ && end_ < buffer_.size()) {
        const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw TableError(path_ + ": cannot read after record " + std::to_string(record_) + ": "
                             + std::strerror(errno));
        }
        if (got == 0) {
            atEnd_ = true;
        } else {
            end_ += static_cast<std::size_t>(got);
        }
    }
}

// The pointer aims into buffer_, so a later call that refills invalidates it.
const char* RecordStream::next() {
    if (end_ - begin_ < recordBytes_) {
        refill();
        if (end_ == begin_) return nullptr;
        if (end_ - begin_ < recordBytes_) {
            // Counts the partial record first: after 5 whole ones, the message names record 6.
            ++record_;
            fail("the file ends inside it (" + std::to_string(end_ - begin_) + " of "
                 + std::to_string(recordBytes_) + " bytes)");
        }
    }
    const char* r = buffer_.data() + begin_;
    begin_ += recordBytes_;
    ++record_;
    // The search stops before the final LF, so it catches shorter lines packed into one record's
    // length.
    if (r[recordBytes_ - 2] != '\r' || r[recordBytes_ - 1] != '\n'
        || std::memchr(r, '\n', recordBytes_ - 1) != nullptr) {
        fail("not " + std::to_string(recordBytes_) + " bytes ending in CR LF");
    }
    return r;
}

}  // namespace vandrolik
