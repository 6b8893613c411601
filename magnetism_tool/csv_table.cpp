#include "magnetism_tool/csv_table.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "output/output_file.h"

namespace vandrolik {

CsvTable::CsvTable(std::string_view header) : text_(header) { text_ += '\n'; }

void CsvTable::row(std::initializer_list<double> values) {
    char number[32];
    bool first = true;
    for (const double v : values) {
        if (!first) text_ += ',';
        first = false;
        const int n = std::snprintf(number, sizeof number, "%.12g", v);
        text_.append(number, static_cast<std::size_t>(n));
    }
    text_ += '\n';
}

void CsvTable::write(const std::string& path) const {
    // Whatever the tool printed before goes out first; then the table
    // through the output library: under a temporary name beside a file,
    // renamed over it once whole (output/output_file.h).
    if (path.empty()) std::fflush(stdout);
    const std::string name = path.empty() ? std::string("standard output") : path;
    OutputFile out;
    if (const std::error_code error = out.open(path)) {
        throw std::runtime_error(name + ": cannot create a file beside it: " + error.message());
    }
    std::error_code error = out.write(text_);
    if (!error) error = out.commit();
    if (error) throw std::runtime_error(name + ": cannot write: " + error.message());
}

}  // namespace vandrolik
