#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <system_error>

#include "tables/format_exp_field.h"
#include "tables/table_channel.h"
#include "tables/table_format.h"

namespace vandrolik {

// A number already rendered in the exponent field; D1 is rendered once per
// sweep point and shared by all the point's records.
using ExpField = std::array<char, expFieldWidth>;

inline ExpField expField(double x) {
    ExpField field;
    formatExpField(x, field.data());
    return field;
}

// A value of a record: a number, or a number already rendered.
inline char* putField(char* p, double value) { return formatExpField(value, p); }
inline char* putField(char* p, const ExpField& field) {
    std::memcpy(p, field.data(), field.size());
    return p + field.size();
}

// Appends one record of size bytes, connecting the channel at its first
// record: fill(p) writes it straight into the channel's buffer.  Returns the
// channel's error, or no error.
template <std::size_t size, typename Fill>
[[nodiscard]] std::error_code putRecord(TableChannel& channel, const Fill& fill) {
    if (!channel.connected()) {
        if (const std::error_code error = channel.connect()) return error;
    }
    char* p = nullptr;
    if (const std::error_code error = channel.reserve(size, p)) return error;
    fill(p);
    return channel.finishRecord(size);
}

// Appends one record (D1, values...) in the layout of tables/table_format.h.
template <typename... Values>
[[nodiscard]] std::error_code writeRecord(TableChannel& channel, const ExpField& d1,
                                          const Values&... values) {
    return putRecord<recordSize<sizeof...(Values)>>(channel, [&](char* p) {
        *p++ = ' ';
        p = putField(p, d1);
        static_assert(valueSeparation == 2);
        ((*p++ = ' ', *p++ = ' ', p = putField(p, values)), ...);
        *p++ = '\r';
        *p = '\n';
    });
}

// Appends one record already assembled, size bytes from bytes.
template <std::size_t size>
[[nodiscard]] std::error_code writeAssembledRecord(TableChannel& channel, const char* bytes) {
    return putRecord<size>(channel, [bytes](char* p) { std::memcpy(p, bytes, size); });
}

// One record (D1, value) of the level or gap table.
[[nodiscard]] inline std::error_code writeTableRecord(TableChannel& channel, const ExpField& d1,
                                                      double value) {
    return writeRecord(channel, d1, value);
}

}  // namespace vandrolik
