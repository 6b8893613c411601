// The records of the tables that a sweep writes (fort.10, fort.20, fort.30)
// and that the tools read back.  Every number of a record is one exponent
// field of twelve columns (tables/format_exp_field.h).  A record is a blank,
// D1, then for each value two blanks and the value, and CR LF:
//
//   level table fort.10, gap table fort.20 (one value: w(j), or the gap):
//     " D1  w"                     29 bytes
//   eigenvector table fort.30 (three values: w(j), Re z(k, j), Im z(k, j)):
//     " D1  w  Re z  Im z"         57 bytes
//
// Offsets count from 0 at the record's first byte.
#pragma once

#include <cstddef>

namespace vandrolik {

inline constexpr std::size_t expFieldWidth = 12;

// The blanks before each value.
inline constexpr std::size_t valueSeparation = 2;

// The bytes of a record of D1 and Values values.
template <std::size_t Values>
inline constexpr std::size_t recordSize = 1 + expFieldWidth
                                          + (Values * (valueSeparation + expFieldWidth)) + 2;

inline constexpr std::size_t levelRecordSize = recordSize<1>;   // fort.10 and fort.20
inline constexpr std::size_t vectorRecordSize = recordSize<3>;  // fort.30

// Where the D1 field begins, and value v (0-based) after it.
inline constexpr std::size_t d1FieldAt = 1;
constexpr std::size_t valueFieldAt(std::size_t v) {
    return d1FieldAt + expFieldWidth + (v * (valueSeparation + expFieldWidth)) + valueSeparation;
}
inline constexpr std::size_t levelFieldAt = valueFieldAt(0);     // w(j), or the gap
inline constexpr std::size_t realPartAt = valueFieldAt(1);       // Re z(k, j)
inline constexpr std::size_t imaginaryPartAt = valueFieldAt(2);  // Im z(k, j)

// The head that a level record and the sixteen eigenvector records of its
// level share byte for byte: the blank, D1, two blanks and w(j).
inline constexpr std::size_t levelHeadSize = levelFieldAt + expFieldWidth;

// The sizes that stored tables and the scripts that read them rely on.
static_assert(levelRecordSize == 29 && vectorRecordSize == 57);
static_assert(levelFieldAt == 15 && realPartAt == 29 && imaginaryPartAt == 43);
static_assert(levelHeadSize == 27);

}  // namespace vandrolik
