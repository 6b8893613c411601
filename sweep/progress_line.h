#pragma once

#include <chrono>
#include <cstdint>

#include "sweep/sweep_settings.h"

namespace vandrolik {

// A single line on standard error that tells a person at a terminal how a
// long sweep is getting on: the points done out of the points the sweep will
// write, the percentage, D1 reached, points per second and the time left.
// It appears only when standard error is a terminal and the sweep has run
// for two seconds, is rewritten at most four times a second, and is erased
// when the sweep ends or before a failure report.  Scripted runs, whose
// standard error is not a terminal, never see it.  There is no thread and no
// timer: the sweep asks at every point, and only every checkInterval-th
// point reads the clock.
//
// Ctrl-Z (SIGTSTP) takes the line off the screen before the program stops,
// and the line as it was comes back when the program continues (SIGCONT).
//
// The rate is measured over a window that starts with the sweep and starts
// afresh when the process is continued after a stop (SIGCONT), so the time
// it spent stopped does not count.  Until the new window has seen points,
// neither the rate nor the time left is shown.
class ProgressLine {
public:
    ProgressLine();

    // Starts timing the sweep of these settings, which must end.
    void start(const SweepSettings& settings);

    void atPoint(std::int32_t pointIndex, double D1) {
        if (enabled_ && pointIndex % checkInterval == 0) check(pointIndex, D1);
    }

    // The sweep has ended.  After a complete sweep a line that is shown gets
    // its last update, every point done, 100 %; then the line is erased.
    void end();

    // Removes the line if it is shown.
    void erase();

private:
    static constexpr std::int32_t checkInterval = 256;
    using Clock = std::chrono::steady_clock;

    void check(std::int32_t pointIndex, double D1);
    void show(std::int32_t pointsDone, double D1, Clock::time_point now);

    bool enabled_;
    bool shown_ = false;
    std::int32_t totalPoints_ = 0;
    double lastD1_ = 0;  // D1 of the last point
    Clock::time_point start_{}, lastShown_{};
    Clock::time_point windowStart_{};
    std::int32_t windowPoints_ = 0;  // points done when the window started
};

}  // namespace vandrolik
