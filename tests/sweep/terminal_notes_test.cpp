// The wording of the notes on the tables, for sizes and free space given
// here: what the program finds on the file system is shown at a terminal in
// the program's own tests.
#include "sweep/terminal_notes.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vandrolik {
namespace {

// The unit is settled by the rounded value, not the raw one: 999499 rounds to 999 and stays in kB,
// while 999501 would need four digits and moves up to 1 MB. Trailing zeros are not shown (1000
// gives 1 kB, not 1.00 kB), and one byte takes the singular.
TEST(ByteSize, ThreeSignificantDigitsInDecimalUnits) {
    const struct {
        // 64 bits wide, so that the last row can hold the largest count there is,
        // 18446744073709551615, which needs the unit EB.
        std::uint64_t bytes;
        const char* shown;
    } cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 kB"},
        {58029, "58 kB"},
        {928464, "928 kB"},
        {999499, "999 kB"},
        // Three digits would round to 1000 kB.
        {999501, "1 MB"},
        {29184014592, "29.2 GB"},
        {std::numeric_limits<std::uint64_t>::max(), "18.4 EB"},
    };
    for (const auto& c : cases) EXPECT_EQ(byteSize(c.bytes), c.shown) << c.bytes;
}

// Sizes of 2000001 points: 16 x 29, 29 and 256 x 57 bytes each.
constexpr std::uint64_t levels = 928000464, gaps = 58000029, vectors = 29184014592;
// Two arbitrary file system identities. What matters is whether two tables have the same one:
// those that do share its free space.
constexpr std::uint64_t disk = 1, other = 2;

// One call of plannedTablesNote and the text it must give.
struct PlannedCase {
    const char* name;
    // Each entry holds the name, the bytes to be written, the file system, its free bytes, and the
    // bytes the old table of that name takes. Tables on one file system repeat the same free
    // figure, which counts once, whereas their old sizes add up.
    std::vector<PlannedTable> tables;
    // Goes into the wording only, singular for 1. The sizes are given separately and need not
    // match it, as in the rows of 1 point and a gigabyte.
    std::int32_t points;
    std::string note;  // "" for none
};

// Either reason is enough for a note: a size above 1'000'000'000 bytes, even with ample room, or
// too little room, even for small tables. Old tables count as room because the new ones take their
// place. In NotEvenInTheRoomOfTheOldTables, 464464 + 29029 = 493493 bytes are needed, but 100000
// free + 290000 + 10000 old give only 400000.
TEST(PlannedTablesNote, SaysWhenTheTablesAreLargeOrDoNotFit) {
    const PlannedCase cases[] = {
        {"FitAndSmall",
         {{"fort.10", 464000464, disk, 80'000'000'000, 0},
          {"fort.20", 29000029, disk, 80'000'000'000, 0}},
         1000001,
         ""},
        {"OneGigabyteIsNotMore", {{"fort.10", 1'000'000'000, disk, 80'000'000'000, 0}}, 1, ""},
        {"MoreThanOneGigabyte",
         {{"fort.10", 1'000'000'001, disk, 80'000'000'000, 0}},
         1,
         "fort.10 will take 1 GB for 1 point; this file system has 80 GB free."},
        {"MoreThanTheFreeSpace",
         {{"fort.10", levels, disk, 12'400'000'000, 0},
          {"fort.20", gaps, disk, 12'400'000'000, 0},
          {"fort.30", vectors, disk, 12'400'000'000, 0}},
         2000001,
         "fort.10 will take 928 MB, fort.20 58 MB and fort.30 29.2 GB for 2000001 points; this "
         "file system has 12.4 GB free."},
        {"SmallButMoreThanTheFreeSpace",
         {{"fort.10", 464464, disk, 262144, 0}, {"fort.20", 29029, disk, 262144, 0}},
         1001,
         "fort.10 will take 464 kB and fort.20 29 kB for 1001 points; this file system has 262 kB "
         "free."},
        // 493493 bytes where 100000 are free and the old tables take 400000.
        {"FitInTheRoomOfTheOldTables",
         {{"fort.10", 464464, disk, 100000, 380000}, {"fort.20", 29029, disk, 100000, 20000}},
         1001,
         ""},
        {"NotEvenInTheRoomOfTheOldTables",
         {{"fort.10", 464464, disk, 100000, 290000}, {"fort.20", 29029, disk, 100000, 10000}},
         1001,
         "fort.10 will take 464 kB and fort.20 29 kB for 1001 points; this file system has 400 kB "
         "free (300 kB of it in the old tables)."},
        // Each file system holds only its own tables, and what is short on
        // one is not made up by the other.
        {"TwoFileSystems",
         {{"fort.10", levels, disk, 80'000'000'000, 0},
          {"fort.20", gaps, disk, 80'000'000'000, 0},
          {"fort.30", vectors, other, 12'400'000'000, 1'000'000}},
         2000001,
         "fort.10 will take 928 MB and fort.20 58 MB for 2000001 points, on a file system with "
         "80 GB free; fort.30 will take 29.2 GB, on another with 12.4 GB free (1 MB of it in the "
         "old tables)."},
        {"TwoFileSystemsOneShort",
         {{"fort.10", 464464, disk, 80'000'000'000, 0}, {"fort.20", 29029, other, 10000, 0}},
         1001,
         "fort.10 will take 464 kB for 1001 points, on a file system with 80 GB free; fort.20 "
         "will take 29 kB, on another with 10 kB free."},
        {"NoTable", {}, 2000001, ""},
    };
    for (const PlannedCase& c : cases) {
        // The case name identifies the row when a check fails, and the rows after it still run.
        EXPECT_EQ(plannedTablesNote(c.tables, c.points), c.note) << c.name;
    }
}

TEST(WrittenTablesNote, NamesEachTableWithItsSizeAndTheOneFromAnEarlierRun) {
    const struct {
        // The sizes follow from the points: 2001 records of 464, 29 and 14592 bytes give 928464,
        // 58029 and 29198592.
        std::vector<WrittenTable> tables;
        std::int32_t points;
        // The name of a table left by an earlier run; when empty, the note ends after the points.
        const char* earlier;
        const char* note;
    } cases[] = {
        {{{"fort.10", 928464}, {"fort.20", 58029}},
         2001,
         "fort.30",
         "wrote fort.10 (928 kB) and fort.20 (58 kB), 2001 points; fort.30 is from an earlier "
         "run."},
        {{{"fort.10", 928464}, {"fort.20", 58029}, {"fort.30", 29198592}},
         2001,
         "",
         "wrote fort.10 (928 kB), fort.20 (58 kB) and fort.30 (29.2 MB), 2001 points."},
        {{{"fort.10", 464}, {"fort.20", 29}},
         1,
         "",
         "wrote fort.10 (464 bytes) and fort.20 (29 bytes), 1 point."},
    };
    for (const auto& c : cases) EXPECT_EQ(writtenTablesNote(c.tables, c.points, c.earlier), c.note);
}

}  // namespace
}  // namespace vandrolik
