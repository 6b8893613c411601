/*
 * Drains bytes to a descriptor in a loop of bounded writes, and takes a buffer's memory on first
 * need.
 */
#include "tables/buffered_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <unistd.h>

#include "tables/output_error.h"

namespace vandrolik {

std::error_code writeAll(int fd, const char* bytes, std::size_t n, std::size_t piece) {
    while (n > 0) {
        // With n = 10 and piece = 4, full writes ask for 4, 4 and then 2 bytes.
        const ssize_t written = ::write(fd, bytes, piece == 0 ? n : std::min(n, piece));
        if (written < 0) return lastSystemError();
        bytes += written;
        n -= static_cast<std::size_t>(written);
    }
    return {};
}

std::error_code BufferedFile::allocate() {
    if (!buffer_) buffer_.reset(static_cast<char*>(std::malloc(capacity_)));
    return buffer_ ? std::error_code{} : systemError(ENOMEM);
}

}  // namespace vandrolik
