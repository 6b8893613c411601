#include "sweep/progress_line.h"

#include <cstdio>
#include <string_view>

#include <unistd.h>

#include "tables/buffered_file.h"

namespace vandrolik {

namespace {

using namespace std::chrono_literals;
constexpr auto quietStart = 2s;
constexpr auto refresh = 250ms;

// Carriage return, then erase to the end of the line.
constexpr std::string_view clearLine = "\r\033[K";

}  // namespace

ProgressLine::ProgressLine() : enabled_(::isatty(STDERR_FILENO) == 1) {}

void ProgressLine::start(double totalPoints) {
    totalPoints_ = totalPoints;
    start_ = Clock::now();
}

void ProgressLine::check(std::int32_t pointIndex, double D1) {
    const Clock::time_point now = Clock::now();
    if (now - start_ < quietStart || (shown_ && now - lastShown_ < refresh)) return;
    lastShown_ = now;
    shown_ = true;

    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = pointIndex / seconds;
    const double left = totalPoints_ > pointIndex ? (totalPoints_ - pointIndex) / rate : 0;
    char line[160];
    const int n = std::snprintf(line, sizeof line,
                                "%.*s%d points done, D1 = %.6g cm-1, %.0f points/s, %.0f s left",
                                static_cast<int>(clearLine.size()), clearLine.data(),
                                static_cast<int>(pointIndex), D1, rate, left);
    // The line is a courtesy: a terminal that cannot take it does not stop the sweep.
    if (n > 0) (void)writeAll(STDERR_FILENO, line, static_cast<std::size_t>(n));
}

void ProgressLine::erase() {
    if (!shown_) return;
    shown_ = false;
    (void)writeAll(STDERR_FILENO, clearLine.data(), clearLine.size());
}

}  // namespace vandrolik
