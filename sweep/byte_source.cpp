/*
 * Fetches answer bytes from a descriptor, one per call.
 */
#include "byte_source.h"

#include <cerrno>
#include <unistd.h>

namespace vandrolik {

int FileByteSource::next() {
    // Unsigned, so that byte 0xFF returns as 255 and not as endOfInput (-1).
    unsigned char byte;
    for (;;) {
        const ssize_t got = ::read(fd_, &byte, 1);
        if (got == 1) return byte;
        if (got < 0 && errno == EINTR) continue;
        return endOfInput;
    }
}

}  // namespace vandrolik
