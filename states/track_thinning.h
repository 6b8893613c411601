// Thinning of the states table for drawing: the sweep is cut into a fixed
// number of columns of neighbouring points, and each track keeps in each
// column only its first and last row and the rows where its energy and its
// energy relative to the ground level are lowest and highest.  A line drawn
// through the kept rows reaches every extreme that a line through all rows
// reaches, so no maximum or minimum (the tip of a narrow avoided crossing)
// is lost, while the rows a picture needs no longer grow with the sweep.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "hamiltonian/product_basis.h"

namespace vandrolik {

class TrackThinning {
public:
    // points: the number of points of the sweep, columns: how many columns,
    // lines: how many lines (tracks, or other series of rows) are thinned.
    TrackThinning(long points, long columns, int lines = productStateCount);

    // The row (CSV text with its line end) of line (1..lines) at point, with
    // its energy and relative energy.  Points come in order.
    void add(long point, int line, double energy, double relative, std::string_view row);

    // The kept rows of each line (index line - 1) in the order of the points.
    std::vector<std::vector<std::string>> finish();

private:
    struct Kept {
        long point = 0;
        std::string row;
    };
    // first, last, lowest and highest energy, lowest and highest relative energy
    static constexpr std::size_t slots = 6;
    struct Column {
        long column = -1;
        std::array<Kept, slots> kept;
        double lowE = 0, highE = 0, lowR = 0, highR = 0;
    };

    long points_;
    long columns_;
    std::vector<Column> current_;
    std::vector<std::vector<std::string>> rows_;

    void flush(std::size_t t);
};

}  // namespace vandrolik
