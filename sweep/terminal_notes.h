#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "answers/read_answer.h"
#include "sweep/sweep_settings.h"

namespace vandrolik {

// One-line notes on standard error for a person who types the answers at a
// terminal, about answers that read differently from what was probably
// meant: values an answer dropped with the rest of its line (the decimal
// comma of "0,5" reads as 0, then a dropped 5), a comma between two digits
// that split one number into two values, the D2 answer that the sweep never
// uses, a sweep with no point, and a step too fine for the six digits of the
// tables.  Around the sweep they tell what it writes: before it, tables that
// will take much room or more than their file system has free; after a
// complete sweep, the tables written and one left from an earlier run.  The
// notes appear only when standard input and standard error are both
// terminals; a scripted run never sees them, and they change nothing on
// standard output, in the tables or in the exit status.
class TerminalNotes {
public:
    TerminalNotes();

    // After an answer that was read: its targets' names and values.
    void afterAnswer(std::initializer_list<std::string_view> names, std::span<const double> values,
                     const AnswerOutcome& outcome) const;
    void afterAnswer(std::initializer_list<std::string_view> names,
                     std::span<const std::int32_t> values, const AnswerOutcome& outcome) const;

    // After the D2 answer.
    void afterD2() const;

    // After the sweep answer, for a sweep that ends (sweepEnds).
    void afterSweepRange(const SweepSettings& settings) const;

    // Before the sweep of these settings, which has points, once its tables
    // are connected.
    void beforeSweep(const SweepSettings& settings) const;

    // After a sweep of these settings that had points and ran to its end,
    // its tables written out and closed.
    void afterSweep(const SweepSettings& settings) const;

private:
    bool enabled_;
};

// Sizes in decimal units to three significant digits: "464 bytes",
// "58 kB", "928 kB", "29.2 GB".
std::string byteSize(std::uint64_t bytes);

// A table as the run will leave it, and the room for it where it lands.
struct PlannedTable {
    std::string_view name;         // "fort.30"
    std::uint64_t bytes = 0;       // its size at the end of the sweep
    std::uint64_t fileSystem = 0;  // which file system it is on
    std::uint64_t available = 0;   // free there for the run, as the system says
    std::uint64_t replaced = 0;    // taken by the old table, which the run cuts
};

// Tables of more than this many bytes in all are worth a note even where
// they fit.
inline constexpr std::uint64_t largeTablesBytes = 1'000'000'000;

// The note before a sweep of `points` points (without "Note: "), or "" when
// the tables fit on their file systems and take no more than
// largeTablesBytes in all.  What a file system has free counts the old
// tables on it, which the run cuts.
std::string plannedTablesNote(std::span<const PlannedTable> tables, std::int32_t points);

struct WrittenTable {
    std::string_view name;
    std::uint64_t bytes = 0;
};

// The note after a complete sweep of `points` points (without "Note: "):
// the tables written with their sizes and, unless `earlier` is empty, the
// table of that name, which this run did not write.
std::string writtenTablesNote(std::span<const WrittenTable> tables, std::int32_t points,
                              std::string_view earlier);

}  // namespace vandrolik
