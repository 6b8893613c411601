#include "tables/buffered_file.h"

#include <cerrno>

#include <unistd.h>

namespace vandrolik {

int writeAll(int fd, const char* bytes, std::size_t n) {
    while (n > 0) {
        const ssize_t written = ::write(fd, bytes, n);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes += written;
        n -= static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace vandrolik
