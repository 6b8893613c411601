#include "sweep/terminal_notes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "sweep/sweep_points.h"
#include "sweep/write_point_records.h"
#include "tables/buffered_file.h"
#include "tables/format_exp_field.h"
#include "tables/table_format.h"

namespace vandrolik {

namespace {

// The shortest text that reads back as x.
std::string shortest(double x) {
    std::array<char, 32> text{};
    char* const end = std::to_chars(text.data(), text.data() + text.size(), x).ptr;
    return {text.data(), end};
}

// Text the user typed, fit for one line of a terminal: blanks at both ends
// dropped, control characters shown as '?', and a cut shown as "...".  A cut
// may have split a multi-byte character, whose bytes before the cut are
// dropped too.
std::string typedText(std::string_view text, bool cut) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    if (cut) {
        while (!text.empty() && static_cast<unsigned char>(text.back()) >= 0x80) {
            text.remove_suffix(1);
        }
    } else {
        while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    }
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    if (cut) shown += "...";
    return shown;
}

// The exponent e of the field 0.dddddd x 10^e in which the tables show x:
// "E+ee" or "+eee" in the last four columns.
int fieldExponent(double x) {
    std::array<char, expFieldWidth> field{};
    formatExpField(x, field.data());
    const std::string_view exponent(field.data() + expFieldWidth - 4, 4);
    const std::string_view digits = exponent.front() == 'E' ? exponent.substr(1) : exponent;
    int e = 0;
    std::from_chars(digits.data() + 1, digits.data() + digits.size(), e);
    return digits.front() == '-' ? -e : e;
}

void show(const std::string& note) {
    const std::string line = "Note: " + note + "\n";
    (void)writeAll(STDERR_FILENO, line.data(), line.size());
}

// Whether dropped text holds a value, or only separators.
bool holdsAValue(std::string_view text) {
    return text.find_first_not_of(" \t\r,") != std::string_view::npos;
}

// A comma or a blank separates values, so "0,5" is the value 0 and then a
// 5, which a one-value answer drops with the rest of its line and a
// two-value answer takes as its second value.  Either way the run goes on
// with numbers the user did not mean; the note says what was read.
void answerNote(std::initializer_list<std::string_view> names, std::span<const std::string> values,
                const AnswerOutcome& outcome) {
    const bool dropped = holdsAValue(outcome.unread);
    if (!dropped && !outcome.commaBetweenDigits) return;
    std::string read;
    std::size_t i = 0;
    for (const std::string_view name : names) {
        if (i > 0) read += ", ";
        read += std::string(name) + " = " + values[i++];
    }
    if (dropped) {
        show("read " + read + " and dropped \"" + typedText(outcome.unread, outcome.unreadCut)
             + "\": a comma or a blank separates values, and the decimal point is \".\".");
    } else {
        show("read " + read
             + ": a comma between two digits separates two values; the decimal point is \".\".");
    }
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

std::string pointCount(std::int32_t points) {
    return std::to_string(points) + (points == 1 ? " point" : " points");
}

// The tables a run writes, with the bytes that one sweep point adds to each.
struct TableOfRun {
    const char* name;
    std::uint64_t bytesPerPoint;
    bool vectors;  // written only when eigenvectors are asked for
};

// Sixteen level records, one gap record and a vector record for each level
// and basis state.
constexpr std::uint64_t levels = PointResults::levels;
constexpr std::uint64_t levelsOfAPoint = levels * levelRecordSize;
constexpr std::uint64_t vectorsOfAPoint = levels * levels * vectorRecordSize;
constexpr std::array<TableOfRun, 3> tablesOfRun{{
    {"fort.10", levelsOfAPoint, false},
    {"fort.20", levelRecordSize, false},
    {"fort.30", vectorsOfAPoint, true},
}};

// A table that a device or a pipe takes in place of a file takes no room.
bool leadsToADevice(const struct stat& status) { return !S_ISREG(status.st_mode); }

}  // namespace

std::string byteSize(std::uint64_t bytes) {
    if (bytes < 1000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    constexpr std::array<const char*, 6> units{"kB", "MB", "GB", "TB", "PB", "EB"};
    // Below 999.5 three significant digits stay below 1000.
    double scaled = static_cast<double>(bytes) / 1000;
    std::size_t unit = 0;
    while (scaled >= 999.5 && unit + 1 < units.size()) {
        scaled /= 1000;
        ++unit;
    }
    std::array<char, 32> text{};
    char* const end =
        std::to_chars(text.data(), text.data() + text.size(), scaled, std::chars_format::general, 3)
            .ptr;
    return std::string(text.data(), end) + " " + units[unit];
}

std::string plannedTablesNote(std::span<const PlannedTable> tables, std::int32_t points) {
    // The file systems in the order of their first table.
    struct FileSystem {
        std::uint64_t id;
        std::uint64_t available;
        std::uint64_t replaced = 0;
        std::uint64_t bytes = 0;
        std::vector<std::string> tables{};
    };
    std::vector<FileSystem> fileSystems;
    std::uint64_t total = 0;
    for (const PlannedTable& table : tables) {
        auto fs = std::find_if(fileSystems.begin(), fileSystems.end(),
                               [&](const FileSystem& f) { return f.id == table.fileSystem; });
        if (fs == fileSystems.end()) {
            fileSystems.push_back({table.fileSystem, table.available});
            fs = fileSystems.end() - 1;
        }
        fs->replaced += table.replaced;
        fs->bytes += table.bytes;
        fs->tables.push_back(std::string(table.name) + (fs->tables.empty() ? " will take " : " ")
                             + byteSize(table.bytes));
        total += table.bytes;
    }
    const bool tooLarge = std::any_of(fileSystems.begin(), fileSystems.end(), [](const auto& f) {
        return f.bytes > f.available + f.replaced;
    });
    if (!tooLarge && total <= largeTablesBytes) return {};

    const auto free = [](const FileSystem& f) {
        std::string text = byteSize(f.available + f.replaced) + " free";
        if (f.replaced > 0) text += " (" + byteSize(f.replaced) + " of it in the old tables)";
        return text;
    };
    const std::string forPoints = " for " + pointCount(points);
    if (fileSystems.size() == 1) {
        return listed(fileSystems[0].tables) + forPoints + "; this file system has "
               + free(fileSystems[0]) + ".";
    }
    std::string note;
    for (std::size_t i = 0; i < fileSystems.size(); ++i) {
        note += i == 0 ? listed(fileSystems[i].tables) + forPoints + ", on a file system with "
                       : "; " + listed(fileSystems[i].tables) + ", on another with ";
        note += free(fileSystems[i]);
    }
    return note + ".";
}

std::string writtenTablesNote(std::span<const WrittenTable> tables, std::int32_t points,
                              std::string_view earlier) {
    std::vector<std::string> written;
    for (const WrittenTable& table : tables) {
        written.push_back(std::string(table.name) + " (" + byteSize(table.bytes) + ")");
    }
    std::string note = "wrote " + listed(written) + ", " + pointCount(points);
    if (!earlier.empty()) note += "; " + std::string(earlier) + " is from an earlier run";
    return note + ".";
}

TerminalNotes::TerminalNotes()
    : enabled_(::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1) {}

void TerminalNotes::afterAnswer(std::initializer_list<std::string_view> names,
                                std::span<const double> values,
                                const AnswerOutcome& outcome) const {
    if (!enabled_) return;
    std::vector<std::string> shown;
    for (const double v : values) shown.push_back(shortest(v));
    answerNote(names, shown, outcome);
}

void TerminalNotes::afterAnswer(std::initializer_list<std::string_view> names,
                                std::span<const std::int32_t> values,
                                const AnswerOutcome& outcome) const {
    if (!enabled_) return;
    std::vector<std::string> shown;
    for (const std::int32_t v : values) shown.push_back(std::to_string(v));
    answerNote(names, shown, outcome);
}

void TerminalNotes::afterD2() const {
    if (!enabled_) return;
    show("the D2 answer is not used: D2 takes the value of D1 at every sweep point.");
}

// The tables show D1 to six significant digits, so a step below one unit of
// the sixth digit of the largest |D1| of the sweep gives neighbouring points
// there the same printed D1, and their records look like one point twice.
void TerminalNotes::afterSweepRange(const SweepSettings& s) const {
    // The sweep ends: D1min > D1max, or a positive step.
    if (!enabled_) return;
    if (s.D1min > s.D1max) {
        show(
            "D1min > D1max, so the sweep has no point: no table is written, and the old"
            " tables are left as they were.");
        return;
    }
    if (sweepPointCount(s) < 2) return;  // no neighbours
    const double largest = std::fmax(std::fabs(s.D1min), std::fabs(s.D1max));
    const std::string unit = "1e" + std::to_string(fieldExponent(largest) - 6);
    if (s.step < std::strtod(unit.c_str(), nullptr)) {
        show("the step is below " + unit + ", one unit of the sixth digit of D1 = "
             + shortest(largest) + " in the tables: neighbouring points print the same D1 there.");
    }
}

// The tables are connected by now: each is a file, the old table (cut at the
// first record, which frees its blocks) or one created empty, or a device.
// One that could not be opened counts as a new file in the working folder.
void TerminalNotes::beforeSweep(const SweepSettings& s) const {
    if (!enabled_) return;
    const std::int32_t points = sweepPointCount(s);
    std::vector<PlannedTable> planned;
    for (const TableOfRun& table : tablesOfRun) {
        if (table.vectors && s.matz == 0) continue;
        struct stat status {};
        const bool exists = ::stat(table.name, &status) == 0;
        if (exists && leadsToADevice(status)) continue;
        const char* const place = exists ? table.name : ".";
        struct statvfs space {};
        if ((!exists && ::stat(place, &status) != 0) || ::statvfs(place, &space) != 0) return;
        planned.push_back({
            .name = table.name,
            .bytes = static_cast<std::uint64_t>(points) * table.bytesPerPoint,
            .fileSystem = static_cast<std::uint64_t>(status.st_dev),
            .available = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize,
            // The blocks that the file holds, which cutting it frees.
            .replaced = exists ? static_cast<std::uint64_t>(status.st_blocks) * 512 : 0,
        });
    }
    const std::string note = plannedTablesNote(planned, points);
    if (!note.empty()) show(note);
}

void TerminalNotes::afterSweep(const SweepSettings& s) const {
    if (!enabled_) return;
    const std::int32_t points = sweepPointCount(s);
    std::vector<WrittenTable> written;
    std::string_view earlier;
    for (const TableOfRun& table : tablesOfRun) {
        if (!table.vectors || s.matz != 0) {
            written.push_back(
                {table.name, static_cast<std::uint64_t>(points) * table.bytesPerPoint});
            continue;
        }
        struct stat status {};
        if (::stat(table.name, &status) == 0 && !leadsToADevice(status)) earlier = table.name;
    }
    show(writtenTablesNote(written, points, earlier));
}

}  // namespace vandrolik
