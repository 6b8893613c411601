// The level table of a sweep, and on request the matching eigenvector table,
// read one sweep point at a time.
//
// A point is sixteen records (blank, D1, two blanks, w(j), CR LF: 29 bytes)
// of the level table, and 256 records (blank, D1, two blanks, w(j), two
// blanks, Re z(k, j), two blanks, Im z(k, j), CR LF: 57 bytes) of the
// eigenvector table, j = 1..16 and, within j, k = 1..16.  The tables match
// when record 16 (p - 1) + j of the levels begins with the same 27 bytes as
// the sixteen records of level j of point p in the vectors, for every point.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "hamiltonian/product_basis.h"
#include "states/exp_field_value.h"
#include "states/product_vector.h"
#include "states/record_stream.h"

namespace vandrolik {

struct SweepPoint {
    long point = 0;  // from 1
    ExpField D1;
    std::array<char, expFieldWidth> D1Text{};  // the D1 field as the table holds it
    std::array<ExpField, productStateCount> energies;
    // The eigenvector of level j (index j - 1), when the vectors are read.
    std::array<ProductVector, productStateCount> re{};
    std::array<ProductVector, productStateCount> im{};
    // For each vector, the sum of the squared half units of the last digits
    // of its 32 fields: how well the table knows it.
    std::array<double, productStateCount> squaredHalfUnits{};
};

class SweepReader {
public:
    // vectors empty: the level table alone.  Throws TableError when a table
    // cannot be opened.
    SweepReader(const std::string& levels, const std::string& vectors);

    // Reads the next point into point; false after the last.  Throws
    // TableError, naming the table and the record, for a record that is not
    // one the program writes, a field that is not a number, a table that
    // ends inside a point, and tables that do not match.
    bool next(SweepPoint& point);

    bool readsVectors() const { return vectors_ != nullptr; }

private:
    RecordStream levels_;
    std::unique_ptr<RecordStream> vectors_;
    long points_ = 0;
};

// Up to count points spread evenly over the sweep (all of them when it has
// no more), read from the files at their places, for a look at the whole
// sweep before it streams.  Points whose records are not the program's are
// left out (the streaming pass names the fault).  Empty when either table is
// not a regular file.
std::vector<SweepPoint> readSweepSample(const std::string& levels, const std::string& vectors,
                                        std::size_t count);

}  // namespace vandrolik
