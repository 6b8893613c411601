/*
 * Reduces each line's rows to at most six per column while the points stream through. One open
 * column per line holds the candidates; a point of another column flushes them to rows_, and
 * finish() flushes what is still open. Points must come in order, since a column once left is not
 * reopened.
 */
#include "states/track_thinning.h"

#include <algorithm>

namespace vandrolik {

// At least 1 each, so that the column division in add() never divides by zero.
TrackThinning::TrackThinning(long points, long columns, int lines)
    : points_(points > 0 ? points : 1),
      columns_(columns > 0 ? columns : 1),
      current_(static_cast<std::size_t>(lines)),
      rows_(static_cast<std::size_t>(lines)) {}

void TrackThinning::flush(std::size_t t) {
    Column& c = current_[t];
    if (c.column < 0) return;
    std::array<Kept*, slots> order{};
    for (std::size_t s = 0; s < slots; ++s) order[s] = &c.kept[s];
    std::sort(order.begin(), order.end(),
              [](const Kept* a, const Kept* b) { return a->point < b->point; });
    // Points count from 1, so 0 matches none; one row often fills several slots and is written
    // once.
    long previous = 0;
    for (const Kept* k : order) {
        if (k->point == previous) continue;
        rows_[t].push_back(k->row);
        previous = k->point;
    }
    c.column = -1;
}

void TrackThinning::add(long point, int line, double energy, double relative,
                        std::string_view row) {
    if (line < 1 || static_cast<std::size_t>(line) > current_.size()) return;
    const auto t = static_cast<std::size_t>(line - 1);
    // Column of the point: the sweep's points shared evenly.
    const long column = (point - 1) * columns_ / points_;
    Column& c = current_[t];
    if (c.column != column) {
        flush(t);
        c.column = column;
        // Filling all six slots means flush() never meets an empty one, even for a column of one
        // point.
        for (Kept& k : c.kept) k = Kept{point, std::string(row)};
        c.lowE = c.highE = energy;
        c.lowR = c.highR = relative;
        return;
    }
    auto keep = [&](std::size_t s) {
        c.kept[s].point = point;
        c.kept[s].row.assign(row);
    };
    // A new lowest or highest value of x in the column: that row is kept in
    // slot lowSlot or lowSlot + 1.
    auto widen = [&](double x, double& low, double& high, std::size_t lowSlot) {
        if (x < low) {
            low = x;
            keep(lowSlot);
        }
        if (x > high) {
            high = x;
            keep(lowSlot + 1);
        }
    };
    keep(1);
    widen(energy, c.lowE, c.highE, 2);
    widen(relative, c.lowR, c.highR, 4);
}

std::vector<std::vector<std::string>> TrackThinning::finish() {
    for (std::size_t t = 0; t < current_.size(); ++t) flush(t);
    // The rows are moved out, so this is the last call on the object.
    return std::move(rows_);
}

}  // namespace vandrolik
