// Runs the built vandrolik as a child process in a scratch directory, with
// given bytes on standard input, and collects what it leaves behind: standard
// output, standard error, the exit status and the files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <sys/resource.h>

namespace vandrolik::test {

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
    std::string input;                     // bytes on standard input
    bool stdoutClosedPipe = false;         // standard output a pipe nobody reads
    rlim_t fileSizeLimit = RLIM_INFINITY;  // RLIMIT_FSIZE, SIGXFSZ at its default
    // Run in the child just before it starts the program, once the standard
    // descriptors and the working directory are set: closes a descriptor,
    // replaces standard input, sets a limit or a signal's disposition.
    std::function<void()> inChild = {};
    // Run in the child in place of the program, its result the exit status:
    // the sweep called in the test's own process image, so that hooks of the
    // test reach into it.
    std::function<int()> inPlaceOfProgram = {};
};

struct RunResult {
    std::string out;          // standard output
    std::string err;          // standard error
    int status = -1;          // exit status, or 128 + signal number
    int signal = 0;           // the signal that ended the process, or 0
    bool coreDumped = false;  // ended by a signal whose action dumped core
};

// The soft limit on core files raised to the hard limit for as long as the
// object lives, for the children started meanwhile: whether a signal ends a
// process with a core dump is then visible in its wait status.
class CoreDumpsAllowed {
public:
    CoreDumpsAllowed();
    ~CoreDumpsAllowed();
    CoreDumpsAllowed(const CoreDumpsAllowed&) = delete;
    CoreDumpsAllowed& operator=(const CoreDumpsAllowed&) = delete;

private:
    rlimit before_{};
};

// The program started in the background, so that the test can act on it
// while it runs: signal it, or watch its tables grow.
class ProgramRun {
public:
    ProgramRun(const ScratchDirectory& dir, const RunOptions& options);
    ~ProgramRun();  // kills a run that was not waited for
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    void signal(int signalNumber) const;
    // Waits until `file` in the run's directory holds bytes; false if the
    // program ended first.
    bool waitForBytesIn(std::string_view file);
    // Whether the run ends within `seconds`, left to wait() to collect.
    bool endsWithin(double seconds) const;
    // Waits for the end of the run and collects what it left.
    RunResult wait();
    pid_t pid() const { return child_; }

private:
    const ScratchDirectory& dir_;
    bool stdoutClosedPipe_;
    pid_t child_ = -1;
};

RunResult runProgram(const ScratchDirectory& dir, const RunOptions& options);
inline RunResult runProgram(const ScratchDirectory& dir, std::string input) {
    return runProgram(dir, RunOptions{std::move(input)});
}

// A tmpfs of 256 KiB (64 pages) mounted on a folder, for as long as the
// object lives; only a process allowed to mount (root, usually) gets one.
class SmallFileSystem {
public:
    static constexpr std::uintmax_t size = std::uintmax_t{256} * 1024;

    explicit SmallFileSystem(const std::filesystem::path& folder);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const char* why() const;

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    int error_ = 0;
};

// The whole content of a file, or "<missing>" when it does not exist.
std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, std::string_view bytes);

// The path of the program under test.
const char* programPath();

// The two lines on standard error of a run that fails at `statement`.
inline std::string failureReport(int statement, const std::string& message) {
    return "At line " + std::to_string(statement) + " of file vandrolik\nRuntime error: " + message
           + "\n";
}

}  // namespace vandrolik::test

namespace vandrolik::test {

// The program with standard output and standard error on a pseudo-terminal,
// as a person at a terminal runs it, and standard input a pipe that the test
// writes to while the program runs, or the terminal itself, where what the
// test types arrives as typed (the terminal is raw: no echo, no line
// editing, so closing the input does not end it).
struct TerminalOptions {
    bool stderrOnTerminal = true;          // otherwise the file .stderr in the directory
    bool stdinOnTerminal = false;          // otherwise a pipe
    rlim_t fileSizeLimit = RLIM_INFINITY;  // RLIMIT_FSIZE, SIGXFSZ at its default
    // The program in a process group of its own within the test's session,
    // as a shell with job control starts a job, so that SIGTSTP stops it.
    // Otherwise it leads a session of its own, the terminal's; its group is
    // then orphaned, and the system discards a SIGTSTP with the default
    // action sent to it.
    bool jobControl = false;
};

class TerminalRun {
public:
    explicit TerminalRun(const ScratchDirectory& dir, TerminalOptions options = {});
    ~TerminalRun();
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    // Reads what the terminal shows until `text` has appeared or `seconds`
    // have passed; returns whether it appeared.
    bool waitFor(std::string_view text, double seconds);
    void type(std::string_view bytes) const;
    void signal(int signalNumber) const;
    pid_t pid() const { return child_; }

    // Everything the terminal has shown so far.
    const std::string& screen() const { return screen_; }

    // Reads the terminal until the program is stopped by a signal, or
    // `seconds` have passed; returns whether it stopped.
    bool waitUntilStopped(double seconds);

    // Closes standard input, reads the terminal to its end and returns the
    // exit status, or 128 + the number of the signal that ended it.
    int finish();
    bool coreDumped() const { return coreDumped_; }

private:
    void readAvailable(int timeoutMs);

    int master_ = -1;
    int input_ = -1;
    pid_t child_ = -1;
    std::string screen_;
    bool coreDumped_ = false;
};

}  // namespace vandrolik::test
