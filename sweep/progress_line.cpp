#include "sweep/progress_line.h"

#include <csignal>
#include <cstdio>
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
    // Long enough for every field at its widest.
    constexpr std::size_t capacity = 200;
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
    // The line is a courtesy: a terminal that cannot take it does not stop the sweep.
    if (n > 0) (void)writeAll(STDERR_FILENO, line, static_cast<std::size_t>(n));
}

void ProgressLine::end() {
    if (shown_ && interruptingSignal() == 0) show(totalPoints_, lastD1_, Clock::now());
    erase();
}

void ProgressLine::erase() {
    if (!shown_) return;
    shown_ = false;
    (void)writeAll(STDERR_FILENO, clearLine.data(), clearLine.size());
}

}  // namespace vandrolik
