// Measured curves for a fit, read from CSV files with a header line.
//
//   susceptibility   columns T (K) and chiT (cm^3 K mol^-1) or chi
//                    (cm^3 mol^-1), per mole of pairs, CGS-emu
//   magnetization    columns T (K), B (T) and M (muB per pair)
//   heat capacity    columns T (K) and C_R (C / R per pair)
//
// Each may have a column sigma, the uncertainty of the measured value (one
// standard deviation, > 0); without it every point has weight 1.  The
// columns may come in any order and others are ignored; blank lines and
// lines starting with '#' are skipped.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace vandrolik {

enum class DataKind { chiT, chi, magnetization, heatCapacity };

struct DataSet {
    DataKind kind = DataKind::chiT;
    std::string file;           // the name it was read from
    std::vector<double> T;      // K, > 0
    std::vector<double> B;      // T, magnetization only
    std::vector<double> y;      // the measured value
    std::vector<double> sigma;  // its uncertainty, or 1
    bool hasSigma = false;
    int lastLine = 0;  // the number of the file's last data line
    std::size_t size() const { return y.size(); }
};

// A fault in a data file: what() is one line "FILE:LINE: fault" (or
// "FILE: fault" for the file as a whole).
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the file; kind is chiT for a susceptibility file, which becomes chi
// when its header has chi and no chiT.  Throws DataError.
DataSet readDataFile(const std::string& file, DataKind kind);

// The same from the text of a file, named file in the messages.
DataSet parseDataText(const std::string& text, const std::string& file, DataKind kind);

// The column name of the measured value: "chiT", "chi", "M" or "C_R".
const char* valueColumn(DataKind kind);

}  // namespace vandrolik
