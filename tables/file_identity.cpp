/*
 * Asks fstat() about an open descriptor and yields its device and inode only for regular files and
 * FIFOs.
 */
#include "tables/file_identity.h"

#include <sys/stat.h>

namespace vandrolik {

std::optional<FileIdentity> sharedFileIdentity(int fd) {
    struct stat status;
    if (::fstat(fd, &status) != 0) return std::nullopt;
    if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace vandrolik
