/*
 * Writes a fit's settings, data and a share of its grid values as text, and reads such text back
 * through a small word reader that throws PartError at the first mismatch. The problem's text is
 * embedded whole in each part file, so its digest and the text itself show whether two files
 * belong to one fit. Joining first checks the set of parts, then rebuilds the problem from the
 * first file, and only then places the points, because the grid's size and the owner of a point
 * both come from the problem.
 */
#include "magnetism/fit_part_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "magnetism/fit_grid.h"

namespace vandrolik {

namespace {

// The whole first line has to match, so a change of layout needs a change here, or files of the
// old layout would be read as the new one.
constexpr const char* magic = "vandrolik-magnetism fit part 1";

// %a writes the binary value exactly, and strtod in Words::number() reads it back, infinities and
// NaN included.
std::string hex(double v) {
    char t[48];
    std::snprintf(t, sizeof t, "%a", v);
    return t;
}

// These words are matched literally in problemFromText(); a new kind needs its word in both
// places.
const char* kindWord(DataKind k) {
    switch (k) {
        case DataKind::chiT:
            return "chiT";
        case DataKind::chi:
            return "chi";
        case DataKind::magnetization:
            return "magnetization";
        case DataKind::heatCapacity:
            return "heat-capacity";
    }
    return "";
}

// Reads the words of a problem's or a part's text; a name is a byte count
// and that many bytes after one space.
class Words {
public:
    Words(const std::string& text, std::string where) : text_(text), where_(std::move(where)) {}
    std::string word() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n')) ++at_;
        const std::size_t begin = at_;
        while (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != '\n') ++at_;
        // A word is thus never empty. After a word, at_ stays on the separator that follows it,
        // which bytes() and the problem block in readPartFile() rely on.
        if (begin == at_) fail("ends early");
        return text_.substr(begin, at_ - begin);
    }
    void expect(const char* w) {
        if (word() != w) fail(std::string("no '") + w + "' where it belongs");
    }
    double number() {
        const std::string w = word();
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        // The whole word has to be used up, so "1.5x" is refused instead of read as 1.5.
        if (end != w.c_str() + w.size()) fail("'" + w + "' is not a number");
        return v;
    }
    std::size_t count() {
        const std::string w = word();
        char* end = nullptr;
        // strtoull reports overflow only through errno and does not clear it, so an old value
        // would look like a fault here. It also accepts a minus sign and wraps the value, hence
        // the test for '-'.
        errno = 0;
        const unsigned long long v = std::strtoull(w.c_str(), &end, 10);
        if (w.empty() || w[0] == '-' || end != w.c_str() + w.size() || errno != 0)
            fail("'" + w + "' is not a count");
        return static_cast<std::size_t>(v);
    }
    // Takes exactly one space and then n raw bytes, so a file name may itself hold spaces: "7 my
    // file" is the count 7, a space and the seven bytes "my file". The remaining length is
    // compared with n, since at_ + 1 + n could overflow for a huge count.
    std::string bytes(std::size_t n) {
        if (at_ >= text_.size() || text_[at_] != ' ' || text_.size() - at_ - 1 < n)
            fail("ends early");
        std::string s = text_.substr(at_ + 1, n);
        at_ += 1 + n;
        return s;
    }
    std::size_t at() const { return at_; }
    void skipTo(std::size_t at) { at_ = at; }
    [[noreturn]] void fail(const std::string& why) const { throw PartError(where_ + ": " + why); }

private:
    // Only a reference is held: the text must outlive the reader.
    const std::string& text_;
    std::string where_;
    std::size_t at_ = 0;
};

}  // namespace

// The order of the fields is a contract with problemFromText(), and the digest covers every byte,
// so even a change of spacing makes parts written before and after it count as different fits.
std::string problemText(const FitProblem& p) {
    std::string s;
    for (int a = 0; a < gridAxes; ++a) {
        s += std::string("axis ") + gridAxisNames[a] + " " + std::to_string(p.values[a].size());
        for (const double v : p.values[a]) {
            s += ' ';
            s += hex(v);
        }
        s += "\n";
    }
    s += "fit-g " + std::to_string(static_cast<int>(p.fitG)) + " tip "
         + std::to_string(static_cast<int>(p.tip)) + " impurity "
         + std::to_string(static_cast<int>(p.impurity)) + " lattice "
         + std::to_string(static_cast<int>(p.lattice)) + "\n";
    s += "field " + hex(p.field) + " delta " + hex(p.delta) + " powder "
         + std::to_string(p.powderNodes) + " minima " + std::to_string(p.minimaToRefine) + "\n";
    s += "data " + std::to_string(p.data.size()) + "\n";
    for (const DataSet& d : p.data) {
        s += std::string(kindWord(d.kind)) + " " + std::to_string(static_cast<int>(d.hasSigma))
             + " " + std::to_string(d.lastLine) + " " + std::to_string(d.size()) + " "
             + std::to_string(d.file.size()) + " " + d.file + "\n";
        // A data set without fields writes 0 for B, so that each row has four numbers; the reader
        // takes the number and drops it unless the data are magnetization.
        for (std::size_t i = 0; i < d.size(); ++i)
            s += hex(d.T[i]) + " " + (d.B.empty() ? std::string("0") : hex(d.B[i])) + " "
                 + hex(d.y[i]) + " " + hex(d.sigma[i]) + "\n";
    }
    return s;
}

FitProblem problemFromText(const std::string& text) {
    Words w(text, "the fit's settings");
    FitProblem p;
    for (int a = 0; a < gridAxes; ++a) {
        w.expect("axis");
        w.expect(gridAxisNames[a]);
        p.values[a].resize(w.count());
        for (double& v : p.values[a]) v = w.number();
    }
    w.expect("fit-g");
    p.fitG = w.count() != 0;
    w.expect("tip");
    p.tip = w.count() != 0;
    w.expect("impurity");
    p.impurity = w.count() != 0;
    w.expect("lattice");
    p.lattice = w.count() != 0;
    w.expect("field");
    p.field = w.number();
    w.expect("delta");
    p.delta = w.number();
    w.expect("powder");
    p.powderNodes = static_cast<int>(w.count());
    w.expect("minima");
    p.minimaToRefine = static_cast<int>(w.count());
    w.expect("data");
    p.data.resize(w.count());
    for (DataSet& d : p.data) {
        const std::string kind = w.word();
        if (kind == "chiT")
            d.kind = DataKind::chiT;
        else if (kind == "chi")
            d.kind = DataKind::chi;
        else if (kind == "magnetization")
            d.kind = DataKind::magnetization;
        else if (kind == "heat-capacity")
            d.kind = DataKind::heatCapacity;
        else
            w.fail("unknown data '" + kind + "'");
        d.hasSigma = w.count() != 0;
        d.lastLine = static_cast<int>(w.count());
        const std::size_t n = w.count();
        // The inner count() runs first and leaves the reader on the single space that bytes()
        // expects.
        d.file = w.bytes(w.count());
        for (std::size_t i = 0; i < n; ++i) {
            d.T.push_back(w.number());
            const double B = w.number();
            if (d.kind == DataKind::magnetization) d.B.push_back(B);
            d.y.push_back(w.number());
            d.sigma.push_back(w.number());
        }
    }
    return p;
}

std::uint64_t fitDigest(const std::string& text) {
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : text) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and the
        // digest would differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

std::string partFileText(const FitProblem& problem, std::size_t part, std::size_t parts,
                         std::span<const GridValue> grid) {
    const std::string text = problemText(problem);
    std::size_t count = 0;
    // The count stands before the points in the file, so the grid is walked once to count and
    // again to write.
    for (std::size_t i = 0; i < grid.size(); ++i) count += inPart(problem, i, part, parts) ? 1 : 0;
    char line[200];
    // The part is written 1-based and readPartFile() takes the 1 off again: part 2 of 8 in memory
    // is "part 3 8" in the file.
    std::snprintf(line, sizeof line, "%s\nfit %016llx\npart %zu %zu\nproblem %zu\n", magic,
                  static_cast<unsigned long long>(fitDigest(text)), part + 1, parts, text.size());
    std::string out = line;
    out += text;
    std::snprintf(line, sizeof line, "points %zu\n", count);
    out += line;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        if (!inPart(problem, i, part, parts)) continue;
        const GridValue& v = grid[i];
        // An index of up to 20 digits and five %a values of up to 24 characters, with their
        // separators, fit in the 200 bytes of line.
        std::snprintf(line, sizeof line, "%zu %a %a %a %a %a\n", i, v.chi2, v.g, v.tip, v.impurity,
                      v.lattice);
        out += line;
    }
    out += "end\n";
    return out;
}

PartFile readPartFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw PartError(file + ": " + std::strerror(errno));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    PartFile f;
    f.file = file;
    // The newline test refuses a longer first line that merely begins with the magic, such as one
    // ending in "part 12". The size is tested before that character is read.
    if (text.compare(0, std::strlen(magic), magic) != 0 || text.size() <= std::strlen(magic)
        || text[std::strlen(magic)] != '\n')
        throw PartError(file + ": not a part file of vandrolik-magnetism fit");
    Words w(text, file);
    w.skipTo(std::strlen(magic));
    w.expect("fit");
    const std::string digest = w.word();
    w.expect("part");
    f.part = w.count();
    f.parts = w.count();
    if (f.part < 1 || f.part > f.parts)
        w.fail("part " + std::to_string(f.part) + " of " + std::to_string(f.parts)
               + " does not exist");
    // The range test above needs the 1-based number; from here on the part is 0-based, as inPart()
    // takes it.
    --f.part;
    w.expect("problem");
    const std::size_t bytes = w.count();
    // The problem's text starts after a newline, not a space, so it is cut out here by its length
    // instead of through bytes().
    if (w.at() >= text.size() || text[w.at()] != '\n' || text.size() - w.at() - 1 < bytes)
        w.fail("ends early");
    f.problem = text.substr(w.at() + 1, bytes);
    w.skipTo(w.at() + 1 + bytes);
    // The digest is computed from the text just read and compared as 16 lower-case hex digits with
    // leading zeros, so a change to the settings or data shows up before they are parsed.
    f.digest = fitDigest(f.problem);
    char own[24];
    std::snprintf(own, sizeof own, "%016llx", static_cast<unsigned long long>(f.digest));
    if (digest != own) w.fail("its settings and data do not match its digest");
    w.expect("points");
    const std::size_t count = w.count();
    for (std::size_t k = 0; k < count; ++k) {
        std::pair<std::size_t, GridValue> point;
        point.first = w.count();
        point.second.chi2 = w.number();
        point.second.g = w.number();
        point.second.tip = w.number();
        point.second.impurity = w.number();
        point.second.lattice = w.number();
        f.points.push_back(point);
    }
    // The closing word shows that the file was not cut off after its last point.
    w.expect("end");
    return f;
}

// Expects each part to be below its parts, as readPartFile() leaves them, since part is used as an
// index here. The files may come in any order.
std::pair<FitProblem, std::vector<GridValue>> joinParts(const std::vector<PartFile>& parts) {
    if (parts.empty()) throw PartError("no part files");
    const PartFile& first = parts[0];
    std::vector<const PartFile*> byPart(first.parts, nullptr);
    for (const PartFile& f : parts) {
        // The texts are compared as well as the digests, so two fits that share a digest are still
        // told apart.
        if (f.digest != first.digest || f.problem != first.problem)
            throw PartError(f.file + ": a part of another fit than " + first.file);
        // This has to come before byPart[f.part], as byPart has the size of the first file's
        // parts.
        if (f.parts != first.parts)
            throw PartError(f.file + ": a part of " + std::to_string(f.parts) + ", " + first.file
                            + " of " + std::to_string(first.parts));
        if (byPart[f.part] != nullptr)
            throw PartError(f.file + ": part " + std::to_string(f.part + 1) + " again, after "
                            + byPart[f.part]->file);
        byPart[f.part] = &f;
    }
    for (std::size_t k = 0; k < byPart.size(); ++k)
        if (byPart[k] == nullptr)
            throw PartError("part " + std::to_string(k + 1) + " of " + std::to_string(first.parts)
                            + " is missing");
    FitProblem problem = problemFromText(first.problem);
    const std::size_t n = problem.gridPoints();
    std::vector<GridValue> grid(n);
    std::vector<bool> seen(n, false);
    for (const PartFile& f : parts) {
        for (const auto& [i, v] : f.points) {
            // i >= n is tested first, because seen[i] would otherwise be read out of range. With 5
            // values of g and 3 parts, point 37 is in level set 7, and 7 % 3 = 1 makes it a point
            // of the second part.
            if (i >= n || !inPart(problem, i, f.part, f.parts) || seen[i])
                throw PartError(f.file + ": point " + std::to_string(i) + " is not its own");
            seen[i] = true;
            grid[i] = v;
        }
    }
    // A part can be present and still lack some of its points; without this pass they would enter
    // the grid as default values.
    for (std::size_t i = 0; i < n; ++i)
        if (!seen[i]) throw PartError("point " + std::to_string(i) + " is in no part");
    return {std::move(problem), std::move(grid)};
}

}  // namespace vandrolik
