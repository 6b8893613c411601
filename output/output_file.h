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

// A failure to write an output, with the system's error: what() reads
// "NAME: cannot write: No space left on device".
class OutputError : public std::system_error {
public:
    OutputError(int error, const std::string& what)
        : std::system_error(error, std::generic_category(), what) {}
};

class OutputFile {
public:
    // path "" or "-": standard output.  Throws OutputError when the target
    // cannot be opened or no temporary file can be made beside it.
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Writes all of bytes, retrying short writes and interrupted calls.
    // Throws OutputError for a write that fails (full device, file size
    // limit, a closed pipe where SIGPIPE is ignored).
    void write(std::string_view bytes);

    // Closes the file and, for a regular target, renames the temporary file
    // over it.  Throws OutputError when the close or the rename fails (the
    // temporary file is then gone).  Writing to standard output, the
    // descriptor stays open; only a failed write is reported.
    void commit();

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

    [[noreturn]] void fail(int error);
    void discard();
};

// The path that a chain of symbolic links starting at path leads to, the
// last name possibly not existing yet; path itself when it is no link.
// Throws OutputError (ELOOP) for a chain of more than 40 links.
std::string followLinks(const std::string& path);

}  // namespace vandrolik
