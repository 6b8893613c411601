// The text form of the fixture of solver results.  One case is
//   case <label>
//   ierr <value>
//   <array name> <count> <element> <element> ...     (one line per array)
// and an element is its bit pattern in hexadecimal without leading zeros, or
// "nan" for a computed NaN, whose sign and payload no rule fixes (see
// sameResult); the fillers and guards, which are NaNs too, keep their bits.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "solver_cases.h"

namespace vandrolik::test {

inline void writeCase(std::ostream& out, const std::string& label, const CallResult& r) {
    out << "case " << label << "\nierr " << r.ierr << '\n';
    for (const auto& [name, values] : r.arrays) {
        out << name << ' ' << values.size();
        for (const double x : values) {
            if (std::isnan(x) && !isMarker(x)) {
                out << " nan";
            } else {
                char text[20];
                std::snprintf(text, sizeof text, " %llx",
                              static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
                out << text;
            }
        }
        out << '\n';
    }
}

struct RecordedCase {
    std::string label;
    CallResult result;
};

// The cases in the order written; an empty vector when the text is malformed.
inline std::vector<RecordedCase> readCases(std::istream& in) {
    std::vector<RecordedCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("case ", 0) == 0) {
            cases.push_back({line.substr(5), {}});
            continue;
        }
        if (cases.empty()) return {};
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name == "ierr") {
            fields >> cases.back().result.ierr;
            continue;
        }
        std::size_t count = 0;
        fields >> count;
        std::vector<double> values;
        for (std::size_t k = 0; k < count; ++k) {
            std::string token;
            if (!(fields >> token)) return {};
            values.push_back(token == "nan" ? std::nan("")
                                            : std::bit_cast<double>(static_cast<std::uint64_t>(
                                                std::stoull(token, nullptr, 16))));
        }
        cases.back().result.arrays.emplace_back(name, std::move(values));
    }
    return cases;
}

}  // namespace vandrolik::test
