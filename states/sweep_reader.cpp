/*
 * Reads sweep points, sixteen level records and 256 vector records each, in two ways.
 * readSweepSample jumps to a few points by their byte positions and quietly leaves out those it
 * cannot parse; SweepReader goes through the tables in order and throws at the first record that
 * is wrong. Both depend on records of fixed length, and both accept a vector record only if it
 * begins with the same bytes as the level record it belongs to. For that reason the level records
 * of a point are always read before its vectors.
 */
#include "states/sweep_reader.h"

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tables/table_format.h"

namespace vandrolik {

namespace {

// A field in a record has no terminator, so its width is given explicitly: a string of quotes is
// made two longer than the field, and all but the first and last are overwritten.
std::string quoted(const char* field) {
    std::string text(expFieldWidth + 2, '"');
    text.replace(1, expFieldWidth, field, expFieldWidth);
    return text;
}

void readField(const RecordStream& table, const char* text, const char* name, ExpField& field) {
    if (!readExpField(text, field))
        table.fail("the " + std::string(name) + " field " + quoted(text) + " is not a number");
}

// at is an offset from 0, while the message counts columns from 1.
void checkBlanks(const RecordStream& table, const char* r, std::size_t at, std::size_t count) {
    for (std::size_t i = at; i < at + count; ++i) {
        if (r[i] != ' ') {
            table.fail("column " + std::to_string(i + 1) + " is not blank");
        }
    }
}

// A file opened for reading at given places; closed with the object.
class PlacedFile {
public:
    // A failed open is not reported here; it shows as a size of -1.
    explicit PlacedFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~PlacedFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    PlacedFile(const PlacedFile&) = delete;
    PlacedFile& operator=(const PlacedFile&) = delete;

    // The size of a regular file, or -1.
    long long size() const {
        struct stat s {};
        // Only a regular file has a length and places to read from, so a pipe or a device is
        // answered like a file that did not open.
        if (fd_ < 0 || ::fstat(fd_, &s) != 0 || !S_ISREG(s.st_mode)) return -1;
        return s.st_size;
    }
    // The size of bytes says how much to read. pread may deliver less than asked, so the loop goes
    // on from where it stopped; an error or the end of the file gives false, with bytes perhaps
    // partly filled.
    bool read(std::vector<char>& bytes, long long at) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done,
                                      static_cast<off_t>(at + static_cast<long long>(done)));
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd_;
};

// One point from its records, without the checks of the streaming pass
// beyond what a field must be.
bool pointFromRecords(const char* levels, const char* vectors, SweepPoint& p) {
    if (!readExpField(levels + d1FieldAt, p.D1)) return false;
    std::memcpy(p.D1Text.data(), levels + d1FieldAt, expFieldWidth);
    for (std::size_t j = 0; j < productStateCount; ++j) {
        const char* level = levels + (j * levelRecordSize);
        if (!readExpField(level + levelFieldAt, p.energies[j])) return false;
        for (std::size_t k = 0; k < productStateCount; ++k) {
            // Component k of level j is record 16 j + k of the point: j = 2, k = 3 is record 35,
            // counted from 0.
            const char* r = vectors + (((j * productStateCount) + k) * vectorRecordSize);
            double a = 0;
            double b = 0;
            if (std::memcmp(r, level, levelHeadSize) != 0
                || !expFieldValue(r + realPartAt, p.re[j][k], a)
                || !expFieldValue(r + imaginaryPartAt, p.im[j][k], b)) {
                return false;
            }
            // This adds to what is there, so p must come in fresh, as readSweepSample's loop
            // provides.
            p.squaredHalfUnits[j] += (a * a) + (b * b);
        }
    }
    return true;
}

}  // namespace

std::vector<SweepPoint> readSweepSample(const std::string& levels, const std::string& vectors,
                                        std::size_t count) {
    constexpr std::size_t levels16 = productStateCount;
    constexpr std::size_t levelSpan = levels16 * levelRecordSize;
    constexpr std::size_t vectorSpan = levels16 * levels16 * vectorRecordSize;
    constexpr auto levelPoint = static_cast<long long>(levelSpan);
    constexpr auto vectorPoint = static_cast<long long>(vectorSpan);
    std::vector<SweepPoint> sample;
    const PlacedFile levelFile(levels);
    const PlacedFile vectorFile(vectors);
    const long long levelSize = levelFile.size();
    const long long vectorSize = vectorFile.size();
    if (levelSize < 0 || vectorSize < 0 || count == 0) return sample;
    // Whole points that both files hold: the division drops an unfinished last point, and the
    // smaller count wins when one table is longer.
    const long long points = std::min(levelSize / levelPoint, vectorSize / vectorPoint);
    const long long taken = std::min(points, static_cast<long long>(count));
    std::vector<char> levelBytes(static_cast<std::size_t>(levelPoint));
    std::vector<char> vectorBytes(static_cast<std::size_t>(vectorPoint));
    sample.reserve(static_cast<std::size_t>(taken));
    // With 10 points and 4 taken, i * 9 / 3 gives 0, 3, 6, 9, that is points 1, 4, 7 and 10. When
    // all are taken p equals i, and as taken never exceeds points no point comes twice. A single
    // one is handled apart because taken - 1 would be 0.
    for (long long i = 0; i < taken; ++i) {
        // Evenly spread, the first and the last point included.
        const long long p = taken == 1 ? 0 : i * (points - 1) / (taken - 1);
        SweepPoint point;
        point.point = static_cast<long>(p + 1);
        if (levelFile.read(levelBytes, p * levelPoint)
            && vectorFile.read(vectorBytes, p * vectorPoint)
            && pointFromRecords(levelBytes.data(), vectorBytes.data(), point)) {
            sample.push_back(point);
        }
    }
    return sample;
}

SweepReader::SweepReader(const std::string& levels, const std::string& vectors)
    : levels_(levels, levelRecordSize) {
    // A null vectors_ is what tells next() and readsVectors() that only levels are read.
    if (!vectors.empty()) vectors_ = std::make_unique<RecordStream>(vectors, vectorRecordSize);
}

// The sixteen level records come first, then the vectors in the same order of levels. point is
// filled along the way, so after an exception it may hold parts of two points.
bool SweepReader::next(SweepPoint& point) {
    // Copies of the heads of the point's level records: a refill of
    // the buffer moves the records.
    std::array<std::array<char, levelHeadSize>, productStateCount> head{};
    for (std::size_t j = 0; j < productStateCount; ++j) {
        const char* r = levels_.next();
        if (r == nullptr) {
            // The level table may end only between points. The vector table must end there too, so
            // one more record is asked of it before false is returned.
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
        // The first record sets the point's D1 and the other fifteen must repeat it byte for byte,
        // so an equal number written differently is refused. head[0] is ready for this, as it is
        // filled at the end of the first turn.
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
    // Counted once the levels are complete: messages above name the current point as points_ + 1,
    // those below as points_.
    ++points_;
    point.point = points_;
    // Without a vector table re, im and squaredHalfUnits stay as the caller passed them.
    if (!vectors_) return true;
    for (std::size_t j = 0; j < productStateCount; ++j) {
        double squared = 0;
        for (std::size_t k = 0; k < productStateCount; ++k) {
            const char* r = vectors_->next();
            if (r == nullptr) {
                throw TableError(vectors_->path() + ": ends after record "
                                 + std::to_string(vectors_->record()) + ", inside point "
                                 + std::to_string(points_) + " of " + levels_.path()
                                 + " (256 records a point): it does not match");
            }
            // This comparison ties the tables together and covers D1, w(j) and the blanks before
            // them, so only the blanks ahead of the two components remain to be checked. The
            // message computes the level record from 1: point 3, level 5 is 2 * 16 + 4 + 1 = 37.
            if (std::memcmp(r, head[j].data(), levelHeadSize) != 0) {
                vectors_->fail(
                    "point " + std::to_string(points_) + ", level " + std::to_string(j + 1)
                    + ": its D1 and w(j) fields differ from those of record "
                    + std::to_string(((points_ - 1) * productStateCount) + static_cast<long>(j) + 1)
                    + " of " + levels_.path() + ": it does not match");
            }
            checkBlanks(*vectors_, r, realPartAt - valueSeparation, valueSeparation);
            checkBlanks(*vectors_, r, imaginaryPartAt - valueSeparation, valueSeparation);
            double a = 0;
            double b = 0;
            if (!expFieldValue(r + realPartAt, point.re[j][k], a)) {
                vectors_->fail("the Re z(k, j) field " + quoted(r + realPartAt)
                               + " is not a number");
            }
            if (!expFieldValue(r + imaginaryPartAt, point.im[j][k], b)) {
                vectors_->fail("the Im z(k, j) field " + quoted(r + imaginaryPartAt)
                               + " is not a number");
            }
            squared += (a * a) + (b * b);
        }
        // Assigned and not added, so the caller can pass the same point object again for the next
        // call.
        point.squaredHalfUnits[j] = squared;
    }
    return true;
}

}  // namespace vandrolik
