/*
 * Runs the program under test in a forked child and collects its output and status, with either
 * files or a pseudo-terminal as its standard streams. The child sets up descriptors, directory and
 * limits before it becomes the program, and a failed step there ends it with status 127 instead of
 * an exception in the test. child_ holds the process number until the child is collected and then
 * -1, so the destructors kill only a run that is still theirs. Terminal output reaches screen_
 * only while a waiting method reads it, so those methods read as they wait.
 */
#include "program_runner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace vandrolik::test {

namespace {

namespace fs = std::filesystem;

// In a child about to start the program: files may grow to `size` bytes.  The
// signal of a write beyond that keeps its default action, which ends the
// process unless the program itself ignores it.
void limitFileSize(rlim_t size) {
    // An ignored signal stays ignored across fork and exec, so a test process that ignores SIGXFSZ
    // would otherwise pass that on to the program.
    std::signal(SIGXFSZ, SIG_DFL);
    if (size == RLIM_INFINITY) return;
    const rlimit limit{size, size};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vandrolik-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    // With an error_code, remove_all reports a file system error instead of throwing, and an
    // exception leaving a destructor would end the test process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

SmallFileSystem::SmallFileSystem(const std::filesystem::path& folder) : folder_(folder) {
    std::filesystem::create_directory(folder_);
    const std::string options = "size=" + std::to_string(size);
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
        mounted_ = true;
    } else {
        error_ = errno;
    }
}

SmallFileSystem::~SmallFileSystem() {
    // Has to happen before the enclosing scratch directory is removed, since a mount point cannot
    // be deleted. MNT_DETACH takes the mount off the folder even while something still uses it.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

const char* SmallFileSystem::why() const { return std::strerror(error_); }

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Any failure to open gives this text, an unreadable file as well as an absent one. An empty
    // file gives an empty string.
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

ProgramRun::ProgramRun(const ScratchDirectory& dir, const RunOptions& options)
    : dir_(dir), stdoutClosedPipe_(options.stdoutClosedPipe) {
    // Standard input, output and error are files beside the run (or a pipe
    // for output that nobody reads), so no pipe can fill up and stall it.
    const auto in = dir / ".stdin", out = dir / ".stdout", err = dir / ".stderr";
    writeFile(in, options.input);
    int closedPipe[2] = {-1, -1};
    if (options.stdoutClosedPipe && ::pipe(closedPipe) != 0) throw std::runtime_error("pipe");

    child_ = ::fork();
    if (child_ < 0) throw std::runtime_error("fork failed");
    if (child_ == 0) {
        const int inFd = ::open(in.c_str(), O_RDONLY);
        const int outFd = options.stdoutClosedPipe
                              ? closedPipe[1]
                              : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (options.stdoutClosedPipe) ::close(closedPipe[0]);
        if (inFd < 0 || outFd < 0 || errFd < 0 || ::dup2(inFd, 0) < 0 || ::dup2(outFd, 1) < 0
            || ::dup2(errFd, 2) < 0 || ::chdir(dir.path().c_str()) != 0) {
            ::_exit(127);
        }
        for (const int fd : {inFd, outFd, errFd}) {
            // A number up to 2 is already one of the standard streams: if the test runs with
            // descriptor 0 closed, the input file opens as 0, and closing it here would leave the
            // program without input.
            if (fd > 2) ::close(fd);
        }
        limitFileSize(options.fileSizeLimit);
        // Runs after the limit is set, so the hook can override the limit and the signal
        // disposition.
        if (options.inChild) options.inChild();
        // _exit() skips the exit handlers and the stdio buffers copied from the test process,
        // which would otherwise be flushed twice.
        if (options.inPlaceOfProgram) ::_exit(options.inPlaceOfProgram());
        ::execl(programPath(), "vandrolik", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // A pipe counts as broken only when every copy of its read end is closed, the parent's as well
    // as the child's.
    if (options.stdoutClosedPipe) {
        ::close(closedPipe[0]);
        ::close(closedPipe[1]);
    }
}

ProgramRun::~ProgramRun() {
    // After wait() child_ is -1, which kill() would take as every process the user may signal.
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void ProgramRun::signal(int signalNumber) const { ::kill(child_, signalNumber); }

namespace {

// Whether the child has ended; it is left to wait() to collect.
bool ended(pid_t child) {
    // With WNOHANG, waitid() returns 0 even when the child is still running, so si_pid decides: it
    // stays zero until there is an end to report.
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0
           && info.si_pid == child;
}

}  // namespace

bool ProgramRun::waitForBytesIn(std::string_view file) {
    const fs::path path = dir_ / file;
    for (;;) {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(path, error);
        if (!error && size > 0) return true;
        if (ended(child_)) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

bool ProgramRun::endsWithin(double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ended(child_)) {
        // The child is checked before the clock, so a run that is already over gives true even for
        // 0 seconds.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

RunResult ProgramRun::wait() {
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0) {
    }
    child_ = -1;
    const auto in = dir_ / ".stdin", out = dir_ / ".stdout", err = dir_ / ".stderr";
    RunResult result;
    result.out = stdoutClosedPipe_ ? "" : readFile(out);
    result.err = readFile(err);
    // SIGKILL, number 9, gives 137. A program that itself exits with 137 has the same status, and
    // result.signal tells the two apart.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.coreDumped = WIFSIGNALED(status) && WCOREDUMP(status);
    // Leaves only the program's own files in the directory. With the closed pipe there is no
    // .stdout, and removing an absent file is no error.
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

CoreDumpsAllowed::CoreDumpsAllowed() {
    ::getrlimit(RLIMIT_CORE, &before_);
    // Raising the soft limit up to the hard one needs no privilege; a hard limit of 0 still allows
    // no core file.
    const rlimit raised{before_.rlim_max, before_.rlim_max};
    ::setrlimit(RLIMIT_CORE, &raised);
}

CoreDumpsAllowed::~CoreDumpsAllowed() { ::setrlimit(RLIMIT_CORE, &before_); }

RunResult runProgram(const ScratchDirectory& dir, const RunOptions& options) {
    return ProgramRun(dir, options).wait();
}

TerminalRun::TerminalRun(const ScratchDirectory& dir, TerminalOptions options) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    const std::string slaveName = ::ptsname(master_);
    int inputPipe[2];
    if (::pipe(inputPipe) != 0) throw std::runtime_error("pipe");
    child_ = ::fork();
    if (child_ < 0) throw std::runtime_error("fork failed");
    if (child_ == 0) {
        if (options.jobControl) {
            ::setpgid(0, 0);
        } else {
            ::setsid();
        }
        // After setsid() the child leads a session without a terminal, so on Linux this open makes
        // the slave its controlling terminal. After setpgid() it leads no session and the open has
        // no such effect.
        const int slave = ::open(slaveName.c_str(), O_RDWR);
        if (slave < 0) ::_exit(127);
        termios mode;
        ::tcgetattr(slave, &mode);
        ::cfmakeraw(&mode);  // the bytes as written, no CR added before LF
        ::tcsetattr(slave, TCSANOW, &mode);
        ::close(inputPipe[1]);
        const int err = options.stderrOnTerminal
                            ? slave
                            : ::open((dir / ".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = options.stdinOnTerminal ? slave : inputPipe[0];
        if (err < 0 || ::dup2(in, 0) < 0 || ::dup2(slave, 1) < 0 || ::dup2(err, 2) < 0
            || ::chdir(dir.path().c_str()) != 0) {
            ::_exit(127);
        }
        limitFileSize(options.fileSizeLimit);
        ::execl(programPath(), "vandrolik", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(inputPipe[0]);
    if (options.stdinOnTerminal) {
        ::close(inputPipe[1]);
        // A duplicate, so that finish() can close input_ and still read the rest of the output
        // through master_.
        input_ = ::dup(master_);
    } else {
        input_ = inputPipe[1];
    }
}

TerminalRun::~TerminalRun() {
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        finish();
    }
    if (master_ >= 0) ::close(master_);
}

void TerminalRun::readAvailable(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return;
    char bytes[4096];
    // One call takes at most 4096 bytes. On Linux the read fails once the slave is closed
    // everywhere, and nothing is added then.
    const ssize_t n = ::read(master_, bytes, sizeof bytes);
    if (n > 0) screen_.append(bytes, static_cast<std::size_t>(n));
}

bool TerminalRun::waitFor(std::string_view text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (screen_.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) return false;
        readAvailable(20);
    }
    return true;
}

void TerminalRun::type(std::string_view bytes) const {
    if (::write(input_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("could not type");
    }
}

void TerminalRun::signal(int signalNumber) const { ::kill(child_, signalNumber); }

bool TerminalRun::waitUntilStopped(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        readAvailable(20);
        siginfo_t stopped{};
        // Only stops are asked for, so a program that ends instead gives false at the time limit,
        // and its exit status is left for finish().
        if (::waitid(P_PID, static_cast<id_t>(child_), &stopped, WSTOPPED | WNOHANG) == 0
            && stopped.si_pid == child_) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) return false;
    }
}

int TerminalRun::finish() {
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
    int status = 0;
    for (;;) {
        // Reading has to go on while waiting: a program blocked on a full terminal buffer would
        // never end.
        readAvailable(20);
        if (::waitpid(child_, &status, WNOHANG) == child_) break;
    }
    child_ = -1;
    // What the program wrote just before it ended.
    for (int i = 0; i < 5; ++i) readAvailable(10);
    coreDumped_ = WIFSIGNALED(status) && WCOREDUMP(status);
    // The same convention as ProgramRun::wait(): an end by SIGINT, number 2, gives 130.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace vandrolik::test
