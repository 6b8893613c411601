// vandrolik-magnetism profile: the chi^2 map of a fit (fit --map) reduced to
// two of its parameters, each (X, Y) with the least chi^2 over the other
// parameters (the profile), as plot-magnetism --map draws it.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "magnetism_tool/csv_table.h"
#include "magnetism_tool/subcommands.h"
#include "magnetism_tool/usage_error.h"

namespace vandrolik {

namespace {

constexpr std::string_view usage =
    "usage: vandrolik-magnetism profile --x NAME --y NAME [-o FILE] MAP\n"
    "\n"
    "The chi^2 map of vandrolik-magnetism fit --map over two of its parameters: for\n"
    "each pair of values, the least chi^2 over the others (the profile).  CSV:\n"
    "  X,Y,chi2,log10_chi2,delta_chi2,within,minimum\n"
    "sorted by X then Y; within is 1 where some point of the pair lies within Delta\n"
    "chi^2 of the best, minimum the number of a reported minimum refined from one.\n"
    "\n"
    "  --x NAME, --y NAME  two parameter columns of MAP (J, D, D2, r, r2 or g)\n"
    "  -o FILE             the table (through a temporary name beside FILE)\n";

// The infinities let the first finite chi^2 of a pair win, and the zeros are neutral for the
// maxima taken over its rows.
struct Best {
    double chi2 = INFINITY;
    double delta = INFINITY;
    int within = 0;
    int minimum = 0;
};

// A trailing empty field is not returned: "1,2," gives two fields, so such a row fails the count
// against a header of three columns. An empty field in the middle is kept and fails later in
// number if it is read.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream s(line);
    std::string item;
    while (std::getline(s, item, ',')) f.push_back(item);
    return f;
}

// The whole text must be consumed, and the message gives file and line so that the row can be
// found. Unlike parseNumber, this accepts an infinity.
double number(const std::string& file, int line, const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        throw UsageError(file + ":" + std::to_string(line) + ": not a number: '" + text + "'");
    return v;
}

}  // namespace

int runProfile(Arguments& arguments) {
    std::string x, y, output, file;
    bool optionsEnd = false;
    while (!arguments.done()) {
        const std::string_view a = arguments.next();
        // After "--" an argument is taken as the map's name even when it starts with a dash.
        if (!optionsEnd && a == "--") {
            optionsEnd = true;
            continue;
        }
        if (optionsEnd) {
            if (!file.empty()) throw UsageError("one map only");
            file = a;
            continue;
        }
        if (a == "-h" || a == "--help") {
            std::fwrite(usage.data(), 1, usage.size(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (a == "--x")
            x = arguments.value(a);
        else if (a == "--y")
            y = arguments.value(a);
        else if (a == "-o")
            output = arguments.value(a);
        else if (!a.empty() && a[0] == '-')
            throw UsageError("unknown option " + std::string(a));
        else if (file.empty())
            file = a;
        else
            throw UsageError("one map only");
    }
    // An empty string doubles as "not given", so an option with an empty value is refused here
    // too.
    if (file.empty() || x.empty() || y.empty()) throw UsageError("needs --x, --y and a MAP");
    if (x == y) throw UsageError("--x and --y name the same parameter");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw UsageError(file + ": " + std::strerror(errno));
    std::string line;
    if (!std::getline(in, line)) throw UsageError(file + ": empty");
    // The file is opened in binary, so a carriage return from CRLF line ends is still there; left
    // in place, it would become part of the last column's name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> header = split(line);
    // Columns are found by name, so their order in the map does not matter; with a repeated name
    // the first one counts.
    auto column = [&](const std::string& name) {
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return i;
        throw UsageError(file + ":1: no column " + name + " (not a map of fit --map?)");
    };
    // All six columns are looked up before any row is read, so a file of another kind fails at its
    // header.
    const std::size_t cx = column(x), cy = column(y), cc = column("chi2"),
                      cd = column("delta_chi2"), cw = column("within"), cm = column("minimum");
    std::map<std::pair<double, double>, Best> profile;
    int number_ = 1;
    while (std::getline(in, line)) {
        ++number_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::vector<std::string> f = split(line);
        // This check makes the indexing by cx, cy and the others valid for the row.
        if (f.size() != header.size())
            throw UsageError(file + ":" + std::to_string(number_)
                             + ": not as many fields as the header");
        // The key is the pair of parsed values, compared exactly: "0.5" and "0.50" share an entry,
        // while values that differ in the last bit do not. The map's order also gives the sorting
        // by X and then Y.
        Best& b = profile[{number(file, number_, f[cx]), number(file, number_, f[cy])}];
        const double chi2 = number(file, number_, f[cc]);
        // delta moves together with chi2, so both come from the same row: of rows with chi^2 12, 9
        // and 11 the second supplies both. On a tie the earlier row stays.
        if (chi2 < b.chi2) {
            b.chi2 = chi2;
            b.delta = number(file, number_, f[cd]);
        }
        // These two are maxima over all rows of the pair, so they may come from other rows than
        // the least chi^2. If two minima fall on one pair, the higher number is shown.
        b.within = std::max(b.within, static_cast<int>(number(file, number_, f[cw])));
        b.minimum = std::max(b.minimum, static_cast<int>(number(file, number_, f[cm])));
    }
    if (profile.empty()) throw UsageError(file + ": no rows");
    CsvTable table(x + "," + y + ",chi2,log10_chi2,delta_chi2,within,minimum");
    for (const auto& [at, b] : profile)
        table.row({at.first, at.second, b.chi2, std::log10(b.chi2), b.delta,
                   static_cast<double>(b.within), static_cast<double>(b.minimum)});
    table.write(output);
    return 0;
}

}  // namespace vandrolik
