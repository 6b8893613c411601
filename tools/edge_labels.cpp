#include "edge_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vandrolik {

namespace {

// A whole number as text ("-2").
std::string whole(double x) { return std::to_string(std::lround(x)); }

// A spin projection m of one ion (a half-integer) as a fraction ("-3/2").
std::string half(double m) {
    const long twice = std::lround(2 * m);
    return twice % 2 == 0 ? std::to_string(twice / 2) : std::to_string(twice) + "/2";
}

// The ket |a, b>.
std::string ket(const std::string& a, const std::string& b) {
    std::string text = "|";
    text += a;
    text += ", ";
    text += b;
    text += "⟩";
    return text;
}

}  // namespace

std::vector<EdgeLabel> placeEdgeLabels(const ThinnedStates& t, const LevelFrame& frame) {
    std::vector<EdgeLabel> labels;
    for (const auto& line : t.lines) {
        const LevelRow* last = nullptr;
        for (const LevelRow& r : line) {
            if (std::isfinite(r.value) && r.D1 >= frame.x.lo && r.D1 <= frame.x.hi) last = &r;
        }
        if (last == nullptr || last->value < frame.y.lo || last->value > frame.y.hi) continue;
        EdgeLabel label;
        label.energy = last->value;
        // The product state where its weight is the larger one (NaN loses
        // every comparison: without product columns the coupled state).
        if (std::isfinite(last->m1) && std::isfinite(last->m2)
            && last->productWeight > last->weight) {
            label.text = ket(half(last->m1), half(last->m2));
            label.product = true;
        } else if (std::isfinite(last->S) && std::isfinite(last->M)) {
            label.text = ket(whole(last->S), whole(last->M));
        } else {
            continue;
        }
        labels.push_back(label);
    }
    std::stable_sort(labels.begin(), labels.end(),
                     [](const EdgeLabel& a, const EdgeLabel& b) { return a.energy < b.energy; });
    // Upwards at least a line apart, then down from the top where the last
    // ones were pushed out of the range.
    const double gap = (frame.y.hi - frame.y.lo) * 0.032;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i].at = labels[i].energy;
        if (i > 0) labels[i].at = std::max(labels[i].at, labels[i - 1].at + gap);
    }
    if (!labels.empty()) {
        labels.back().at = std::min(labels.back().at, frame.y.hi - gap / 2);
        for (std::size_t i = labels.size() - 1; i-- > 0;) {
            labels[i].at = std::min(labels[i].at, labels[i + 1].at - gap);
        }
    }
    return labels;
}

}  // namespace vandrolik
