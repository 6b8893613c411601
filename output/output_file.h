// The file a tool writes its result into.
//
// A regular file (or a name not yet taken) is written under a temporary name
// in the target's own folder, so that the final rename is atomic, and the
// temporary file takes the place of the target only in commit(), after every
// byte is written and the file is closed: a reader sees the old file or the
// whole new one, never a part.  A failure, a destruction without commit() or
// a signal that ends the tool (output/output_signals.h) removes the
// temporary file and leaves the old target as it was.
//
// A symbolic link is followed to the file it names (which is then replaced,
// not the link).  An existing file keeps its permission bits and, where the
// system allows, its owner and group; a new one gets those of any new file
// (0666 less the umask).  A target that is not a regular file (standard
// output, a device such as /dev/null, a FIFO, a socket) cannot be replaced:
// it is written straight, and a failed write is reported all the same.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace vandrolik {

// Each call reports a failure as the system's error (the generic category:
// ENOSPC for a full device, EFBIG past a file size limit, EISDIR, ELOOP, ...)
// and none on success; after a failure the output is closed and its
// temporary file gone, and every later call fails with EBADF.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens path ("" or "-": standard output): follows its links, and makes
    // the temporary file beside a regular target or opens any other target.
    std::error_code open(const std::string& path);

    // Writes all of bytes, retrying short writes and interrupted calls.
    std::error_code write(std::string_view bytes);

    // Closes the file and, for a regular target, renames the temporary file
    // over it.  Writing to standard output, the descriptor stays open.
    std::error_code commit();

    // The bytes the system has taken so far.
    std::size_t written() const { return written_; }
    // The name for messages: the path, or "standard output".
    const std::string& name() const { return name_; }
    // True where the output goes through a temporary file.
    bool replaces() const { return !temporary_.empty(); }

private:
    std::string name_;
    std::string target_;     // the path the links lead to
    std::string temporary_;  // "" when writing straight
    int fd_ = -1;
    bool ownsFd_ = false;
    std::size_t written_ = 0;

    std::error_code fail(int error);
    void discard();
};

// Sets target to the path that the chain of symbolic links starting at path
// leads to, the last name possibly not existing yet (path itself when it is
// no link).  ELOOP for a chain of more than 40 links.
std::error_code followLinks(const std::string& path, std::string& target);

}  // namespace vandrolik
