#pragma once

#include <chrono>
#include <cstdint>

namespace vandrolik {

// A single line on standard error that tells a person at a terminal how a
// long sweep is getting on: points done, D1 reached, points per second and
// the time left.  It appears only when standard error is a terminal and the
// sweep has run for two seconds, is rewritten at most four times a second,
// and is erased when the sweep ends or before a failure report.  Scripted
// runs, whose standard error is not a terminal, never see it.  There is no
// thread and no timer: the sweep asks at every point, and only every
// checkInterval-th point reads the clock.
class ProgressLine {
public:
    ProgressLine();

    // Starts timing a sweep expected to have totalPoints points.
    void start(double totalPoints);

    void atPoint(std::int32_t pointIndex, double D1) {
        if (enabled_ && pointIndex % checkInterval == 0) check(pointIndex, D1);
    }

    // Removes the line if it is shown.
    void erase();

private:
    static constexpr std::int32_t checkInterval = 256;
    using Clock = std::chrono::steady_clock;

    void check(std::int32_t pointIndex, double D1);

    bool enabled_;
    bool shown_ = false;
    double totalPoints_ = 0;
    Clock::time_point start_{}, lastShown_{};
};

}  // namespace vandrolik
