// Runs the built vandrolik as a child process in a scratch directory, with
// given bytes on standard input, and collects what it leaves behind: standard
// output, standard error, the exit status and the files.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace vandrolik::testing {

// A fresh directory under the system's temporary folder, removed with its
// contents at the end of the test.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct RunOptions {
    std::string input;                       // bytes on standard input
    bool stdoutClosedPipe = false;           // standard output a pipe nobody reads
    rlim_t fileSizeLimit = RLIM_INFINITY;    // RLIMIT_FSIZE, with SIGXFSZ ignored
};

struct RunResult {
    std::string out;  // standard output
    std::string err;  // standard error
    int status = -1;  // exit status, or 128 + signal number
};

RunResult runProgram(const ScratchDirectory& dir, const RunOptions& options);
inline RunResult runProgram(const ScratchDirectory& dir, std::string input) {
    return runProgram(dir, RunOptions{std::move(input)});
}

// The whole content of a file, or "<missing>" when it does not exist.
std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, std::string_view bytes);

// The path of the program under test.
const char* programPath();

}  // namespace vandrolik::testing
