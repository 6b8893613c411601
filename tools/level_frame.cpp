#include "level_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vandrolik {

namespace {

// One end of a window: empty (NaN), or a finite number; false otherwise.
bool endOf(std::string_view text, double& x) {
    if (text.empty()) return true;
    const std::string s(text);
    char* end = nullptr;
    x = std::strtod(s.c_str(), &end);
    return *end == '\0' && std::isfinite(x);
}

bool finite(const LevelRow& r) { return std::isfinite(r.D1) && std::isfinite(r.value); }

// The range of the drawn energies between x.lo and x.hi, the lines between
// rows cut at the window's edges.
Range energiesWithin(const ThinnedStates& t, const Range& x) {
    Range y;
    for (const auto& line : t.lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const LevelRow& b = line[i];
            if (!finite(b)) continue;
            if (b.D1 >= x.lo && b.D1 <= x.hi) y.add(b.value);
            if (i == 0 || !finite(line[i - 1])) continue;
            const LevelRow& a = line[i - 1];
            for (const double edge : {x.lo, x.hi}) {
                if ((a.D1 - edge) * (b.D1 - edge) < 0) {
                    y.add(a.value + (b.value - a.value) * ((edge - a.D1) / (b.D1 - a.D1)));
                }
            }
        }
    }
    return y;
}

}  // namespace

void Range::add(double v) {
    if (!std::isfinite(v)) return;
    if (empty()) {
        lo = hi = v;
    } else {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

std::optional<Window> parseWindow(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    Window w;
    if (!endOf(text.substr(0, colon), w.lo) || !endOf(text.substr(colon + 1), w.hi)) {
        return std::nullopt;
    }
    if (w.lo >= w.hi) return std::nullopt;
    return w;
}

LevelFrame frameOf(const ThinnedStates& t, const Window& x, const Window& y) {
    LevelFrame f;
    for (const auto& line : t.lines) {
        for (const LevelRow& r : line) {
            f.points = std::max(f.points, r.point);
            f.levels.add(r.energy);
            if (std::isfinite(r.energy)) f.D1.add(r.D1);
        }
    }
    for (const GapRow& g : t.gap) {
        f.points = std::max(f.points, g.point);
        f.D1.add(g.D1);
        f.gap.add(g.gap);
    }
    // The data's D1 range; a single D1 gets 5 % of its size on each side
    // (0.05 cm-1 at D1 = 0), so that its levels stand inside the frame.
    f.x = f.D1.empty() ? Range{-1, 1} : f.D1;
    if (f.x.lo == f.x.hi) {
        f.onePoint = true;
        const double half = f.x.lo == 0 ? 0.05 : 0.05 * std::abs(f.x.lo);
        f.x = {f.x.lo - half, f.x.hi + half};
    }
    if (!std::isnan(x.lo)) f.x.lo = x.lo;
    if (!std::isnan(x.hi)) f.x.hi = x.hi;
    // The energies inside the D1 window with a margin of 3 % of their span.
    Range e = energiesWithin(t, f.x);
    if (e.empty()) e = {-1, 1};
    if (e.lo == e.hi) e = {e.lo - 1, e.hi + 1};
    const double pad = (e.hi - e.lo) * 0.03;
    f.y = {e.lo - pad, e.hi + pad};
    if (!std::isnan(y.lo)) f.y.lo = y.lo;
    if (!std::isnan(y.hi)) f.y.hi = y.hi;
    return f;
}

bool frameHoldsLevel(const ThinnedStates& t, const Range& x, const Range& y) {
    const auto inside = [&](double D1, double v) {
        return D1 >= x.lo && D1 <= x.hi && v >= y.lo && v <= y.hi;
    };
    for (const auto& line : t.lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const LevelRow& b = line[i];
            if (!finite(b)) continue;
            if (inside(b.D1, b.value)) return true;
            if (i == 0 || !finite(line[i - 1])) continue;
            // The part of the line from a to b within the D1 window, and
            // whether its energies meet the energy window.
            const LevelRow& a = line[i - 1];
            const double lo = std::max(std::min(a.D1, b.D1), x.lo);
            const double hi = std::min(std::max(a.D1, b.D1), x.hi);
            if (lo > hi || a.D1 == b.D1) continue;
            const auto at = [&](double D1) {
                return a.value + (b.value - a.value) * ((D1 - a.D1) / (b.D1 - a.D1));
            };
            const double v1 = at(lo), v2 = at(hi);
            if (std::max(v1, v2) >= y.lo && std::min(v1, v2) <= y.hi) return true;
        }
    }
    return false;
}

}  // namespace vandrolik
