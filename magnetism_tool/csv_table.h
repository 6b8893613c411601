// A CSV table as the magnetism tool writes it: a header line of plain column
// names, then one row per point, every number in the shortest form %.12g
// gives (twelve significant digits, "C" locale), so that equal results give
// equal bytes.  The whole table goes out at the end: to standard output, or
// to a temporary file beside the output file that is renamed to it, so that
// a reader never sees half a table and a fault leaves no file.
#pragma once

#include <string>
#include <string_view>

namespace vandrolik {

class CsvTable {
public:
    explicit CsvTable(std::string_view header);
    // One row of values.
    void row(std::initializer_list<double> values);
    // Standard output when path is empty; std::runtime_error naming the file
    // and the fault when it cannot be written.
    void write(const std::string& path) const;

private:
    std::string text_;
};

}  // namespace vandrolik
