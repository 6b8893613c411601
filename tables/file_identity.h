#pragma once

#include <optional>

#include <sys/types.h>

namespace vandrolik {

// The device and inode of a file: two names, or two descriptors, lead to the
// same file exactly when these agree.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file open on fd when it is a regular file or a FIFO,
// whose bytes two outputs written at once would mix up; none for anything
// else (a device such as /dev/null or a terminal, which many outputs may
// share, or a descriptor that is not open).
std::optional<FileIdentity> sharedFileIdentity(int fd);

}  // namespace vandrolik
