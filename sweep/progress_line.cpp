#include "sweep/progress_line.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <unistd.h>

#include "sweep/interruption.h"
#include "sweep/sweep_points.h"
#include "tables/buffered_file.h"

namespace vandrolik {

namespace {

using namespace std::chrono_literals;
constexpr auto quietStart = 2s;
constexpr auto refresh = 250ms;

// Carriage return, then erase to the end of the line.
constexpr std::string_view clearLine = "\r\033[K";

volatile std::sig_atomic_t continued = 0;

extern "C" void noteContinued(int /*signal*/) { continued = 1; }

// The line as the terminal shows it, for the handler of SIGTSTP (Ctrl-Z),
// which takes it off the screen before the program stops, so that neither
// the line nor the terminal's "^Z" after it stays behind the shell's report,
// and puts it back when the program continues.  The sweep changes the line
// and the screen only with SIGTSTP blocked (TerminalStopsHeld), so the
// handler always finds the two alike.
constexpr std::size_t lineCapacity = 200;  // room for every field at its widest
char lineOnScreen[lineCapacity];
volatile std::sig_atomic_t lineOnScreenLength = 0;  // 0: no line shown

extern "C" void stopAtTerminal(int /*signal*/) {
    const int savedErrno = errno;
    const auto length = static_cast<std::size_t>(lineOnScreenLength);
    if (length > 0) (void)writeAll(STDERR_FILENO, clearLine.data(), clearLine.size());
    // Stopped by the default action of the same signal, raised again with
    // the handler out of the way: the system decides, as for a program that
    // does not catch it, whether to stop (it does not in an orphaned process
    // group, which nobody could continue).
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    struct sigaction mine {};
    ::sigaction(SIGTSTP, &byDefault, &mine);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigset_t before;
    ::sigprocmask(SIG_UNBLOCK, &stop, &before);
    ::raise(SIGTSTP);  // the program is stopped here until SIGCONT
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(SIGTSTP, &mine, nullptr);
    if (length > 0) (void)writeAll(STDERR_FILENO, lineOnScreen, length);
    errno = savedErrno;
}

// SIGTSTP held back for as long as the object lives.
class TerminalStopsHeld {
public:
    TerminalStopsHeld() {
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGTSTP);
        ::sigprocmask(SIG_BLOCK, &stop, &before_);
    }
    ~TerminalStopsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    TerminalStopsHeld(const TerminalStopsHeld&) = delete;
    TerminalStopsHeld& operator=(const TerminalStopsHeld&) = delete;

private:
    sigset_t before_{};
};

// Installs handler for signal, unless the signal was ignored when the
// program started (a shell without job control ignores SIGTSTP for its jobs).
void catchUnlessIgnored(int signal, void (*handler)(int)) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) return;
    struct sigaction note {};
    note.sa_handler = handler;
    note.sa_flags = SA_RESTART;
    sigemptyset(&note.sa_mask);
    ::sigaction(signal, &note, nullptr);
}

}  // namespace

ProgressLine::ProgressLine() : enabled_(::isatty(STDERR_FILENO) == 1) {}

void ProgressLine::start(const SweepSettings& settings) {
    totalPoints_ = sweepPointCount(settings);
    lastD1_ = sweepPointD1(settings, totalPoints_);
    start_ = windowStart_ = Clock::now();
    windowPoints_ = 0;
    if (!enabled_) return;
    struct sigaction note {};
    note.sa_handler = noteContinued;
    note.sa_flags = SA_RESTART;
    sigemptyset(&note.sa_mask);
    ::sigaction(SIGCONT, &note, nullptr);
    catchUnlessIgnored(SIGTSTP, stopAtTerminal);
}

void ProgressLine::check(std::int32_t pointIndex, double D1) {
    const Clock::time_point now = Clock::now();
    if (continued != 0) {
        continued = 0;
        windowStart_ = now;
        windowPoints_ = pointIndex;
        return;
    }
    if (now - start_ < quietStart || (shown_ && now - lastShown_ < refresh)) return;
    show(pointIndex, D1, now);
}

void ProgressLine::show(std::int32_t pointsDone, double D1, Clock::time_point now) {
    lastShown_ = now;
    shown_ = true;
    constexpr std::size_t capacity = lineCapacity;
    char line[capacity];
    const long long percent = 100LL * pointsDone / (totalPoints_ > 0 ? totalPoints_ : 1);
    int n =
        std::snprintf(line, sizeof line, "%.*s%d of %d points done (%lld %%), D1 = %.6g cm-1",
                      static_cast<int>(clearLine.size()), clearLine.data(),
                      static_cast<int>(pointsDone), static_cast<int>(totalPoints_), percent, D1);
    const double seconds = std::chrono::duration<double>(now - windowStart_).count();
    const std::int32_t windowPoints = pointsDone - windowPoints_;
    const auto room = [&n] { return capacity - static_cast<std::size_t>(n); };
    if (n > 0 && seconds > 0 && windowPoints > 0) {
        const double rate = windowPoints / seconds;
        int more = std::snprintf(line + n, room(), ", %.0f points/s", rate);
        if (more > 0) n += more;
        if (more > 0 && pointsDone < totalPoints_) {
            more = std::snprintf(line + n, room(), ", %.0f s left",
                                 (totalPoints_ - pointsDone) / rate);
            if (more > 0) n += more;
        }
    }
    if (n <= 0) return;
    const TerminalStopsHeld held;
    std::memcpy(lineOnScreen, line, static_cast<std::size_t>(n));
    lineOnScreenLength = n;
    // The line is a courtesy: a terminal that cannot take it does not stop the sweep.
    (void)writeAll(STDERR_FILENO, line, static_cast<std::size_t>(n));
}

void ProgressLine::end() {
    if (shown_ && interruptingSignal() == 0) show(totalPoints_, lastD1_, Clock::now());
    erase();
}

void ProgressLine::erase() {
    if (!shown_) return;
    shown_ = false;
    const TerminalStopsHeld held;
    lineOnScreenLength = 0;
    (void)writeAll(STDERR_FILENO, clearLine.data(), clearLine.size());
}

}  // namespace vandrolik
