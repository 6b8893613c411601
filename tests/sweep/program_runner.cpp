#include "program_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vandrolik::testing {

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vandrolik-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const char* programPath() { return VANDROLIK_PROGRAM; }

RunResult runProgram(const ScratchDirectory& dir, const RunOptions& options) {
    // Standard input, output and error are files beside the run (or a pipe
    // for output that nobody reads), so no pipe can fill up and stall it.
    const auto in = dir / ".stdin", out = dir / ".stdout", err = dir / ".stderr";
    writeFile(in, options.input);
    int closedPipe[2] = {-1, -1};
    if (options.stdoutClosedPipe && ::pipe(closedPipe) != 0) throw std::runtime_error("pipe");

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int inFd = ::open(in.c_str(), O_RDONLY);
        const int outFd = options.stdoutClosedPipe
                              ? closedPipe[1]
                              : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (options.stdoutClosedPipe) ::close(closedPipe[0]);
        if (inFd < 0 || outFd < 0 || errFd < 0 || ::dup2(inFd, 0) < 0 || ::dup2(outFd, 1) < 0 ||
            ::dup2(errFd, 2) < 0 || ::chdir(dir.path().c_str()) != 0) {
            ::_exit(127);
        }
        if (options.fileSizeLimit != RLIM_INFINITY) {
            const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_IGN);
        }
        ::execl(programPath(), "vandrolik", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (options.stdoutClosedPipe) {
        ::close(closedPipe[0]);
        ::close(closedPipe[1]);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    RunResult result;
    result.out = options.stdoutClosedPipe ? "" : readFile(out);
    result.err = readFile(err);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

}  // namespace vandrolik::testing
