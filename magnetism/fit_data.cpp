/*
 * Turns CSV text into the parallel columns of a DataSet, throwing DataError at the first fault.
 * readDataFile loads the whole file and passes it to parseDataText, which finds the header, looks
 * up the columns by name and checks each value as it appends it. An accepted row adds one entry to
 * T, y and sigma, and to B for magnetization, so one index serves them all.
 */
#include "magnetism/fit_data.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

namespace vandrolik {

const char* valueColumn(DataKind kind) {
    switch (kind) {
        case DataKind::chiT:
            return "chiT";
        case DataKind::chi:
            return "chi";
        case DataKind::magnetization:
            return "M";
        case DataKind::heatCapacity:
            return "C_R";
    }
    return "";
}

namespace {

// Returns views into line, whose storage must outlive them. Empty fields are kept: "a,,b" gives
// three, the middle one empty.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t begin = 0;
    while (true) {
        const std::size_t comma = line.find(',', begin);
        // After the last comma, npos - begin still covers at least what remains, so substr takes
        // the rest.
        std::string_view f = line.substr(begin, comma - begin);
        while (!f.empty() && (f.front() == ' ' || f.front() == '\t')) f.remove_prefix(1);
        // The '\r' is what getline leaves of a CRLF line end.
        while (!f.empty() && (f.back() == ' ' || f.back() == '\t' || f.back() == '\r'))
            f.remove_suffix(1);
        out.push_back(f);
        if (comma == std::string_view::npos) return out;
        begin = comma + 1;
    }
}

// The whole field as one finite number (from_chars: the "C" form whatever
// the locale; a leading '+' allowed).
bool readNumber(std::string_view f, double& v) {
    if (!f.empty() && f.front() == '+') f.remove_prefix(1);
    // end must reach the end of the field, so "1.5K" is refused; from_chars accepts "inf" and
    // "nan", which isfinite turns away.
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    return !f.empty() && ec == std::errc{} && end == f.data() + f.size() && std::isfinite(v);
}

// Only the first non-blank character decides, so a '#' after a value does not make the line a
// comment.
bool skipped(std::string_view line) {
    for (const char c : line) {
        if (c == '#') return true;
        if (c != ' ' && c != '\t' && c != '\r') return false;
    }
    return true;
}

[[noreturn]] void fault(const std::string& file, int line, const std::string& what) {
    throw DataError(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what);
}

}  // namespace

DataSet parseDataText(const std::string& text, const std::string& file, DataKind kind) {
    DataSet d;
    d.file = file;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::vector<std::string_view> header;
    // header holds views into this string, so it must be separate from line, which the data loop
    // overwrites.
    std::string headerText;
    while (std::getline(in, line)) {
        ++number;
        if (!skipped(line)) {
            headerText = line;
            break;
        }
    }
    if (headerText.empty()) fault(file, 0, "no header line");
    header = fields(headerText);
    const int headerLine = number;
    auto column = [&](std::string_view name) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return i;
        return std::nullopt;
    };
    auto need = [&](std::string_view name) {
        const auto c = column(name);
        if (!c) fault(file, headerLine, "no column " + std::string(name) + " in the header");
        return *c;
    };
    // Settled before kind is stored and valueColumn is asked, so that y comes from the column
    // present; with both, chiT wins.
    if (kind == DataKind::chiT && !column("chiT") && column("chi")) kind = DataKind::chi;
    d.kind = kind;
    const std::size_t tColumn = need("T");
    std::size_t yColumn = 0;
    // Still chiT here means that neither column exists; this message names both, where need would
    // name only chiT.
    if (kind == DataKind::chiT && !column("chiT"))
        fault(file, headerLine, "no column chiT or chi in the header");
    yColumn = need(valueColumn(kind));
    const bool hasField = kind == DataKind::magnetization;
    const std::size_t bColumn = hasField ? need("B") : 0;
    const std::optional<std::size_t> sColumn = column("sigma");
    d.hasSigma = sColumn.has_value();
    while (std::getline(in, line)) {
        ++number;
        if (skipped(line)) continue;
        const auto f = fields(line);
        // Only the columns in use are parsed, so text in other columns does no harm, but a row too
        // short to reach a used one is a fault.
        auto value = [&](std::size_t c, std::string_view name) {
            if (c >= f.size()) fault(file, number, "no value in column " + std::string(name));
            double v = 0.0;
            if (!readNumber(f[c], v))
                fault(
                    file, number,
                    "column " + std::string(name) + ": not a number: '" + std::string(f[c]) + "'");
            return v;
        };
        const double T = value(tColumn, "T");
        if (!(T > 0.0)) fault(file, number, "T must be > 0 K");
        d.T.push_back(T);
        d.y.push_back(value(yColumn, valueColumn(kind)));
        if (hasField) {
            const double B = value(bColumn, "B");
            if (!(B >= 0.0)) fault(file, number, "B must be >= 0 T");
            d.B.push_back(B);
        }
        if (sColumn) {
            const double s = value(*sColumn, "sigma");
            if (!(s > 0.0)) fault(file, number, "sigma must be > 0");
            d.sigma.push_back(s);
        } else {
            d.sigma.push_back(1.0);
        }
        d.lastLine = number;
    }
    if (d.y.empty()) fault(file, 0, "no data below the header");
    return d;
}

DataSet readDataFile(const std::string& file, DataKind kind) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fault(file, 0, std::strerror(errno));
    std::ostringstream text;
    // An empty file leaves text empty, which parseDataText reports as a missing header.
    text << in.rdbuf();
    if (in.bad()) fault(file, 0, "read error");
    return parseDataText(text.str(), file, kind);
}

}  // namespace vandrolik
