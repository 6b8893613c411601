#include "sweep/write_point_records.h"

#include <array>
#include <cstring>
#include <limits>

#include "tables/table_format.h"
#include "tables/write_table_record.h"

namespace vandrolik {

namespace {

constexpr std::size_t levels = PointResults::levels;

std::optional<RunFailure> failed(const TableChannel& table, std::error_code error) {
    if (!error) return std::nullopt;
    return outputFailure(table.statement(), error);
}

// The eigenvector records " D1  w(j)  Re z(i,j)  Im z(i,j)" CR LF, level by
// level: the sixteen records of level j are assembled together (D1 and w(j)
// copied, the components rendered in place, a column at a time), straight
// into the table's buffer when they fit there as it is, else aside and then
// appended one by one; either way the buffer is written out at the same
// records as when each record was rendered on its own.  (Assembled aside,
// each record is read back as a whole from the narrower stores that rendered
// it, which the processor cannot forward: in the buffer they are not read
// again.)  The record's layout is that of tables/table_format.h.

// The sixteen components of one level's vector, component i at
// values[i * stride].
struct Column {
    const double* values;
    std::size_t stride;
};

// The components shown for a point where the solver did not converge.
constexpr auto notANumbers = [] {
    std::array<double, levels> x{};
    x.fill(std::numeric_limits<double>::quiet_NaN());
    return x;
}();

// The sixteen records of one level at out: each a copy of blank with the
// components re(i) and im(i) rendered into it.
void assembleLevelRecords(const std::array<char, vectorRecordSize>& blank, Column re, Column im,
                          char* out) {
    for (std::size_t i = 0; i < levels; ++i) {
        std::memcpy(out + (i * vectorRecordSize), blank.data(), vectorRecordSize);
    }
    formatExpFields(re.values, re.stride, levels, out + realPartAt, vectorRecordSize);
    formatExpFields(im.values, im.stride, levels, out + imaginaryPartAt, vectorRecordSize);
}

// For each level j (ascending) its sixteen components in basis order.
// Vectors of a point where the solver did not converge are not
// eigenvectors, and are shown as NaN.
std::optional<RunFailure> writeVectorRecords(RunOutputs& outputs, const ExpField& d1,
                                             const std::array<ExpField, levels>& levelFields,
                                             const PointResults& point) {
    TableChannel& table = outputs.vectors;

    std::array<char, vectorRecordSize> blank{};
    blank.fill(' ');
    std::memcpy(&blank[d1FieldAt], d1.data(), expFieldWidth);
    blank[vectorRecordSize - 2] = '\r';
    blank[vectorRecordSize - 1] = '\n';

    // Column j of z where the solver converged, NaNs where it did not.
    const auto column = [&](const double* z, std::size_t j) {
        return point.converged ? Column{z + (j * levels * point.stride), point.stride}
                               : Column{notANumbers.data(), 1};
    };
    for (std::size_t j = 0; j < levels; ++j) {
        std::memcpy(&blank[levelFieldAt], levelFields[j].data(), expFieldWidth);
        const Column re = column(point.zr, j);
        const Column im = column(point.zi, j);
        if (char* room = table.roomForRecords(levels, vectorRecordSize)) {
            assembleLevelRecords(blank, re, im, room);
            table.finishRecords(levels, vectorRecordSize);
            continue;
        }
        std::array<char, levels * vectorRecordSize> records;
        assembleLevelRecords(blank, re, im, records.data());
        for (std::size_t i = 0; i < levels; ++i) {
            if (auto failure = failed(table, writeAssembledRecord<vectorRecordSize>(
                                                 table, &records[i * vectorRecordSize]))) {
                return failure;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// The sixteen levels are rendered once, for the level table and for the
// eigenvector table.
std::optional<RunFailure> writePointRecords(RunOutputs& outputs, const SweepSettings& settings,
                                            const PointResults& point) {
    const ExpField d1 = expField(point.D1);
    std::array<ExpField, levels> levelFields;
    // Rendered in place, the sixteen in one call: a field copied right after
    // it was rendered would be read back from the narrower stores that wrote
    // it, which the processor cannot forward.
    static_assert(sizeof levelFields == levels * expFieldWidth);
    formatExpFields(point.w.data(), 1, levels, levelFields.front().data(), expFieldWidth);
    for (const ExpField& level : levelFields) {
        if (auto failure = failed(outputs.levels, writeRecord(outputs.levels, d1, level))) {
            return failure;
        }
    }
    if (auto failure =
            failed(outputs.gaps, writeTableRecord(outputs.gaps, d1, point.w[2] - point.w[0]))) {
        return failure;
    }
    if (settings.matz != 0) return writeVectorRecords(outputs, d1, levelFields, point);
    return std::nullopt;
}

}  // namespace vandrolik
