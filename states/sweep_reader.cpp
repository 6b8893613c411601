#include "states/sweep_reader.h"

#include <cstring>

#include "tables/table_format.h"

namespace vandrolik {

namespace {

std::string quoted(const char* field) {
    std::string text(expFieldWidth + 2, '"');
    text.replace(1, expFieldWidth, field, expFieldWidth);
    return text;
}

void readField(const RecordStream& table, const char* text, const char* name, ExpField& field) {
    if (!readExpField(text, field))
        table.fail("the " + std::string(name) + " field " + quoted(text) + " is not a number");
}

void checkBlanks(const RecordStream& table, const char* r, std::size_t at, std::size_t count) {
    for (std::size_t i = at; i < at + count; ++i) {
        if (r[i] != ' ') {
            table.fail("column " + std::to_string(i + 1) + " is not blank");
        }
    }
}

}  // namespace

SweepReader::SweepReader(const std::string& levels, const std::string& vectors)
    : levels_(levels, levelRecordSize) {
    if (!vectors.empty()) vectors_ = std::make_unique<RecordStream>(vectors, vectorRecordSize);
}

bool SweepReader::next(SweepPoint& point) {
    // Copies of the heads of the point's level records: a refill of
    // the buffer moves the records.
    std::array<std::array<char, levelHeadSize>, productStateCount> head{};
    for (std::size_t j = 0; j < productStateCount; ++j) {
        const char* r = levels_.next();
        if (r == nullptr) {
            if (j == 0) {
                if (vectors_ && vectors_->next() != nullptr) {
                    vectors_->fail("the table holds more records than the "
                                   + std::to_string(points_) + " points of " + levels_.path()
                                   + " need: it does not match");
                }
                return false;
            }
            throw TableError(levels_.path() + ": ends after record "
                             + std::to_string(levels_.record()) + ", inside point "
                             + std::to_string(points_ + 1) + " (16 records a point)");
        }
        checkBlanks(levels_, r, 0, d1FieldAt);
        checkBlanks(levels_, r, d1FieldAt + expFieldWidth, valueSeparation);
        if (j == 0) {
            readField(levels_, r + d1FieldAt, "D1", point.D1);
            std::memcpy(point.D1Text.data(), r + d1FieldAt, expFieldWidth);
        } else if (std::memcmp(r + d1FieldAt, head[0].data() + d1FieldAt, expFieldWidth) != 0) {
            levels_.fail("its D1 field " + quoted(r + d1FieldAt)
                         + " is not that of the point's first record");
        }
        readField(levels_, r + levelFieldAt, "w(j)", point.energies[j]);
        std::memcpy(head[j].data(), r, levelHeadSize);
    }
    ++points_;
    point.point = points_;
    if (!vectors_) return true;
    for (std::size_t j = 0; j < productStateCount; ++j) {
        for (std::size_t k = 0; k < productStateCount; ++k) {
            const char* r = vectors_->next();
            if (r == nullptr) {
                throw TableError(vectors_->path() + ": ends after record "
                                 + std::to_string(vectors_->record()) + ", inside point "
                                 + std::to_string(points_) + " of " + levels_.path()
                                 + " (256 records a point): it does not match");
            }
            if (std::memcmp(r, head[j].data(), levelHeadSize) != 0) {
                vectors_->fail(
                    "point " + std::to_string(points_) + ", level " + std::to_string(j + 1)
                    + ": its D1 and w(j) fields differ from those of record "
                    + std::to_string(((points_ - 1) * productStateCount) + static_cast<long>(j) + 1)
                    + " of " + levels_.path() + ": it does not match");
            }
            checkBlanks(*vectors_, r, realPartAt - valueSeparation, valueSeparation);
            checkBlanks(*vectors_, r, imaginaryPartAt - valueSeparation, valueSeparation);
            if (!expFieldValue(r + realPartAt, point.re[j][k])) {
                vectors_->fail("the Re z(k, j) field " + quoted(r + realPartAt)
                               + " is not a number");
            }
            if (!expFieldValue(r + imaginaryPartAt, point.im[j][k])) {
                vectors_->fail("the Im z(k, j) field " + quoted(r + imaginaryPartAt)
                               + " is not a number");
            }
        }
    }
    return true;
}

}  // namespace vandrolik
