#pragma once

#include <array>
#include <cstddef>

#include "format_exp_field.h"
#include "table_channel.h"

namespace vandrolik {

// A number already rendered in the exponent field; D1 is rendered once per
// sweep point and shared by all the point's records.
using ExpField = std::array<char, expFieldWidth>;

inline ExpField expField(double x) {
    ExpField field;
    formatExpField(x, field.data());
    return field;
}

// A record: a blank, D1, then for each value two blanks and the value, CR LF.
// The level and gap tables have one value (29 bytes), the eigenvector table
// three (57 bytes).
template <std::size_t Values>
constexpr std::size_t recordSize = 1 + expFieldWidth + Values * (2 + expFieldWidth) + 2;

// Appends one record, connecting the channel at its first record.
// Returns 0 or the errno of the failed system call.
template <std::size_t Values>
[[nodiscard]] int writeRecord(TableChannel& channel, const ExpField& d1,
                              const std::array<double, Values>& values) {
    if (!channel.connected()) {
        if (const int error = channel.connect()) return error;
    }
    constexpr std::size_t size = recordSize<Values>;
    char* p;
    if (const int error = channel.reserve(size, p)) return error;
    *p++ = ' ';
    for (char c : d1) *p++ = c;
    for (double value : values) {
        *p++ = ' ';
        *p++ = ' ';
        p = formatExpField(value, p);
    }
    *p++ = '\r';
    *p = '\n';
    return channel.finishRecord(size);
}

// One record (D1, value) of the level or gap table.
[[nodiscard]] inline int writeTableRecord(TableChannel& channel, const ExpField& d1, double value) {
    return writeRecord<1>(channel, d1, {value});
}

}  // namespace vandrolik
