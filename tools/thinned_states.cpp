/*
 * Turns the CSV text into column numbers, track lines and gap rows in one pass. The header fixes
 * where each field is found, so columns may come in any order, and the number of fields in a row
 * decides which table it belongs to. Empty lines only end the current track line. Fields that are
 * missing or not numbers become NaN, while a wrong row length throws.
 */
#include "thinned_states.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string_view>

namespace vandrolik {

namespace {

// The views point into the caller's buffer and die when it changes. Empty fields are kept: "1,,3"
// gives three fields, and an empty line gives one.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
        const std::size_t comma = line.find(',', at);
        // Without a further comma the count is huge, and substr cuts it to the rest of the line.
        fields.push_back(line.substr(at, comma - at));
        if (comma == std::string_view::npos) return fields;
        at = comma + 1;
    }
}

// A field as vandrolik-states writes numbers: decimals, nan, inf, -inf.
double numberOf(std::string_view field) {
    // strtod needs a terminated string, which a view into the line is not.
    const std::string text(field);
    char* end = nullptr;
    const double x = std::strtod(text.c_str(), &end);
    // The whole field must be consumed, so "1.5x" is NaN; an empty field would otherwise read as
    // 0.
    return text.empty() || *end != '\0' ? std::numeric_limits<double>::quiet_NaN() : x;
}

}  // namespace

ThinnedStates readThinnedStates(const std::string& path, const std::string& value) {
    std::ifstream in(path);
    if (!in) throw StatesTableError(path + ": cannot open");
    ThinnedStates t;
    std::string line;
    if (!std::getline(in, line)) throw StatesTableError(path + ": no header line");
    const auto names = fieldsOf(line);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A repeated name keeps its first column, since emplace does not replace. The name is
        // copied because the next getline overwrites the text behind names; later only
        // names.size() is used.
        t.columns.emplace(std::string(names[i]), static_cast<int>(i) + 1);
    }
    for (const char* needed : {"point", "D1", "energy"}) {
        if (!t.columns.contains(needed)) {
            throw StatesTableError(path + ": the header has no column " + needed);
        }
    }
    if (!t.columns.contains(value)) {
        throw StatesTableError(path + ": the header has no column " + value);
    }
    // The field index of a column, or none.
    const auto at = [&](const char* name) {
        const auto c = t.columns.find(name);
        // Back from gnuplot's count to an index: column 1 is field 0. A missing column gives npos,
        // which get below turns into NaN.
        return c == t.columns.end() ? std::string::npos : static_cast<std::size_t>(c->second - 1);
    };
    const std::size_t point = at("point"), D1 = at("D1"), energy = at("energy"),
                      drawn = at(value.c_str()), S = at("state_S"), M = at("state_M"),
                      weight = at("weight"), m1 = at("state_m1"), m2 = at("state_m2"),
                      productWeight = at("product_weight");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    long number = 1;
    bool open = false;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) {
            open = false;
            continue;
        }
        const auto f = fieldsOf(line);
        const auto get = [&](std::size_t i) { return i < f.size() ? numberOf(f[i]) : nan; };
        if (f.size() == 3) {
            t.gap.push_back({std::lround(get(0)), get(1), get(2)});
        } else if (f.size() == names.size()) {
            // A line is opened by its first row, not by the empty line before it, so consecutive
            // empty lines add no empty track.
            if (!open) t.lines.emplace_back();
            open = true;
            t.lines.back().push_back({std::lround(get(point)), get(D1), get(energy), get(drawn),
                                      get(S), get(M), get(weight), get(m1), get(m2),
                                      get(productWeight)});
        } else {
            throw StatesTableError(path + ": line " + std::to_string(number) + " has "
                                   + std::to_string(f.size()) + " fields, not "
                                   + std::to_string(names.size()) + " or 3");
        }
    }
    return t;
}

}  // namespace vandrolik
