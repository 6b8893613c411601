/*
 * Walks two tables in step and assembles one sweep point per call. Sixteen level records come
 * first and leave their opening bytes in head; these then serve as the key that the 256 vector
 * records of the point must repeat. The two streams share no index, so only this comparison and
 * the check at the end of the levels show that they belong together. Faults leave as TableError,
 * after which the point may be partly filled.
 */
#include "states/sweep_reader.h"

#include <cstring>

namespace vandrolik {

namespace {

// A level record is 1 blank, 12 characters of D1, 2 blanks, 12 of w(j) and CR LF: 29 bytes. A
// vector record puts two more groups of 2 + 12 before its CR LF: 57.
constexpr std::size_t levelRecordBytes = 29;
constexpr std::size_t vectorRecordBytes = 57;
// Blank, D1, two blanks, w(j): what both tables begin a record with.
constexpr std::size_t headBytes = 27;

std::string quoted(const char* field) {
    std::string text(tableFieldWidth + 2, '"');
    text.replace(1, tableFieldWidth, field, tableFieldWidth);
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
    : levels_(levels, levelRecordBytes) {
    if (!vectors.empty()) vectors_ = std::make_unique<RecordStream>(vectors, vectorRecordBytes);
}

bool SweepReader::next(SweepPoint& point) {
    // Copies of the first 27 bytes of the point's level records: a refill of
    // the buffer moves the records.
    std::array<std::array<char, headBytes>, productStateCount> head{};
    for (std::size_t j = 0; j < productStateCount; ++j) {
        const char* r = levels_.next();
        if (r == nullptr) {
            if (j == 0) {
                // The levels ended between two points, so the vectors must be used up as well; one
                // record more means they belong to a longer sweep.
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
        checkBlanks(levels_, r, 0, 1);
        checkBlanks(levels_, r, 13, 2);
        if (j == 0) {
            readField(levels_, r + 1, "D1", point.D1);
            std::memcpy(point.D1Text.data(), r + 1, tableFieldWidth);
        } else if (std::memcmp(r + 1, head[0].data() + 1, tableFieldWidth) != 0) {
            // D1 is compared as text, not as a number: another spelling of the same value is
            // refused too.
            levels_.fail("its D1 field " + quoted(r + 1)
                         + " is not that of the point's first record");
        }
        readField(levels_, r + 15, "w(j)", point.energies[j]);
        std::memcpy(head[j].data(), r, headBytes);
    }
    // Counted only once all sixteen records are good, which is why the message above says points_
    // + 1 and those below points_.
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
            // These 27 bytes cover the leading blank, D1, the gap and w(j), so only the two later
            // gaps need their own check. For point 3, level 5 the message names level record 2 *
            // 16 + 4 + 1 = 37.
            if (std::memcmp(r, head[j].data(), headBytes) != 0) {
                vectors_->fail("point " + std::to_string(points_) + ", level "
                               + std::to_string(j + 1)
                               + ": its D1 and w(j) fields differ from those of record "
                               + std::to_string(((points_ - 1) * 16) + static_cast<long>(j) + 1)
                               + " of " + levels_.path() + ": it does not match");
            }
            checkBlanks(*vectors_, r, 27, 2);
            checkBlanks(*vectors_, r, 41, 2);
            if (!expFieldValue(r + 29, point.re[j][k])) {
                vectors_->fail("the Re z(k, j) field " + quoted(r + 29) + " is not a number");
            }
            if (!expFieldValue(r + 43, point.im[j][k])) {
                vectors_->fail("the Im z(k, j) field " + quoted(r + 43) + " is not a number");
            }
        }
    }
    return true;
}

}  // namespace vandrolik
