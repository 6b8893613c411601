#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#include "tables/format_exp_field.h"
#include "tables/table_channel.h"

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
constexpr std::size_t recordSize = 1 + expFieldWidth + Values*(2 + expFieldWidth) + 2;

// A value of a record: a number, or a number already rendered.
inline char* putField(char* p, double value) { return formatExpField(value, p); }
inline char* putField(char* p, const ExpField& field) {
    std::memcpy(p, field.data(), field.size());
    return p + field.size();
}

// Appends one record (D1, values...), connecting the channel at its first
// record, straight into the channel's buffer.  Returns 0 or the errno of the
// failed system call.
template <typename... Values>
[[nodiscard]] int writeRecord(TableChannel& channel, const ExpField& d1, const Values&... values) {
    if (!channel.connected()) {
        if (const int error = channel.connect()) return error;
    }
    constexpr std::size_t size = recordSize<sizeof...(Values)>;
    char* p;
    if (const int error = channel.reserve(size, p)) return error;
    *p++ = ' ';
    p = putField(p, d1);
    ((*p++ = ' ', *p++ = ' ', p = putField(p, values)), ...);
    *p++ = '\r';
    *p = '\n';
    return channel.finishRecord(size);
}

// One record (D1, value) of the level or gap table.
[[nodiscard]] inline int writeTableRecord(TableChannel& channel, const ExpField& d1, double value) {
    return writeRecord(channel, d1, value);
}

}  // namespace vandrolik
