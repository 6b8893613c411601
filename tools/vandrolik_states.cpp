// vandrolik-states: the spin state of every level of a sweep, and the
// following of levels, from the level table and the eigenvector table that
// vandrolik writes.  See doc/vandrolik-states.1.
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output/output_file.h"
#include "output/same_file.h"
#include "solve/batch_solver.h"
#include "states/gap_check.h"
#include "states/level_state.h"
#include "states/level_tracks.h"
#include "states/states_row.h"
#include "states/sweep_hamiltonian.h"
#include "states/sweep_reader.h"
#include "states/track_thinning.h"
#include "tables/table_format.h"

namespace {

using namespace vandrolik;

constexpr std::string_view programName = "vandrolik-states";
constexpr auto levelBytesPerPoint = static_cast<long>(productStateCount * levelRecordSize);

constexpr std::string_view usageText =
    "usage: vandrolik-states [-o FILE] [--columns N [--gap GAP]] [--levels-only] [LEVELS "
    "[VECTORS]]\n"
    "       vandrolik-states --parameters [LEVELS [VECTORS]]\n"
    "\n"
    "Writes the states table of a vandrolik sweep as CSV, one row per point and level:\n"
    "  point,D1,level,energy,relative_energy,M,M2,S2,S,P12,state_S,state_M,weight,track,\n"
    "  w_S0,w_S1,w_S2,w_S3,state_m1,state_m2,product_weight\n"
    "LEVELS defaults to fort.10, VECTORS to the fort.30 beside LEVELS; the tables must\n"
    "match (256 records for each point of LEVELS with its D1 and w(j) fields).\n"
    "\n"
    "  -o FILE         write the table to FILE (through a temporary name beside it)\n"
    "                  instead of standard output\n"
    "  --columns N     thin for drawing: per track, in each of N columns of the sweep,\n"
    "                  keep the first and last rows and those of the extreme energies;\n"
    "                  rows grouped by track, each track followed by an empty line\n"
    "  --gap GAP       with --columns: after a second empty line, the rows point,D1,gap\n"
    "                  of the gap table GAP (one record a point of LEVELS), thinned alike\n"
    "  --levels-only   read LEVELS alone: the state columns and the track are nan\n"
    "  --parameters    print J, E1/D1 and E2/D2 recovered from the tables, with their\n"
    "                  bounds, and the misfit of that Hamiltonian to the vectors\n"
    "  -h, --help      print this help and exit\n"
    "  --version       print the version and exit\n";

struct Options {
    std::string output;
    std::string levels = "fort.10";
    std::string vectors;
    long columns = 0;
    bool levelsOnly = false;
    bool parameters = false;
    std::string gap;
};

// Exit status 2 marks a wrong command line; main returns 1 for a failure while the table is made.
[[noreturn]] void usageError(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n%.*s", programName.data(), why.c_str(),
                 static_cast<int>(usageText.find('\n') + 1), usageText.data());
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> names;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
            names.push_back(a);
        } else if (a == "--") {
            optionsEnd = true;
        } else if (a == "-h" || a == "--help") {
            std::fwrite(usageText.data(), 1, usageText.size(), stdout);
            std::exit(std::fflush(stdout) == 0 ? 0 : 1);
        } else if (a == "--version") {
            std::printf("%s %s\n", programName.data(), VANDROLIK_VERSION);
            std::exit(std::fflush(stdout) == 0 ? 0 : 1);
        } else if (a == "-o") {
            if (++i == argc) usageError("-o needs a file name");
            o.output = argv[i];
        } else if (a == "--columns") {
            if (++i == argc) usageError("--columns needs a number");
            char* end = nullptr;
            errno = 0;
            o.columns = std::strtol(argv[i], &end, 10);
            if (*argv[i] == '\0' || *end != '\0' || errno != 0 || o.columns < 1
                || o.columns > 1000000) {
                usageError("--columns needs a whole number from 1 to 1000000, not \""
                           + std::string(argv[i]) + "\"");
            }
        } else if (a == "--gap") {
            if (++i == argc) usageError("--gap needs a file name");
            o.gap = argv[i];
        } else if (a == "--levels-only") {
            o.levelsOnly = true;
        } else if (a == "--parameters") {
            o.parameters = true;
        } else {
            usageError("unknown option " + a);
        }
    }
    if (names.size() > 2) usageError("too many arguments");
    if (!names.empty()) o.levels = names[0];
    if (names.size() == 2) {
        o.vectors = names[1];
    } else {
        const auto slash = o.levels.rfind('/');
        o.vectors =
            slash == std::string::npos ? "fort.30" : o.levels.substr(0, slash + 1) + "fort.30";
    }
    if (o.levelsOnly) o.vectors.clear();
    if (!o.gap.empty() && o.columns == 0) usageError("--gap goes with --columns");
    if (o.parameters && (o.levelsOnly || o.columns > 0 || !o.output.empty()))
        usageError("--parameters goes alone");
    return o;
}

// Where the rows go: standard output, or the output file (written under a
// temporary name beside it and renamed once the table is complete), through
// a large buffer.  Keeps the end of each point's rows, so that a failed write
// can say which point is the last one the output holds whole.  A failure is
// thrown as a std::system_error whose what() reads "NAME: cannot write:
// No space left on device".
class Output {
public:
    explicit Output(const std::string& path) {
        check(file_.open(path), path.empty() ? std::string("standard output") : path);
        buffer_.resize(bufferBytes + statesRowBytes);
    }

    // Room for one row at the end of the buffer, and the end of that row.
    char* room() { return buffer_.data() + used_; }
    void done(const char* end) {
        used_ = static_cast<std::size_t>(end - buffer_.data());
        if (used_ >= bufferBytes) flush();
    }
    void write(std::string_view text) {
        for (std::size_t at = 0; at < text.size(); at += statesRowBytes) {
            const std::string_view part = text.substr(at, statesRowBytes);
            done(std::copy(part.begin(), part.end(), room()));
        }
    }
    // The rows of point end here.
    void endPoint(long point) { pointEnds_.emplace_back(flushed_ + used_, point); }

    // The buffer to the file's descriptor, the bytes that the system took
    // counted, and with them the last point written whole.
    void flush() {
        const std::string_view bytes(buffer_.data(), used_);
        used_ = 0;
        const std::error_code error = file_.write(bytes);
        flushed_ += bytes.size();
        settle();
        check(error, file_.name());
    }
    // Everything out and, for a file, in place under its name.
    void finish() {
        flush();
        check(file_.commit(), file_.name());
    }

    // Whether the rows written so far stay where a later write fails (standard
    // output, a device, a FIFO), and the output's name.
    bool keepsRows() const { return !file_.replaces(); }
    const std::string& name() const { return file_.name(); }
    // The last point whose rows the output holds whole (0 for none), and
    // whether it holds the header line.
    long lastPointWhole() const { return lastWhole_; }
    bool holdsHeader() const { return file_.written() >= statesHeader.size(); }

private:
    static constexpr std::size_t bufferBytes = std::size_t{1} << 20;
    OutputFile file_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::size_t flushed_ = 0;
    std::vector<std::pair<std::size_t, long>> pointEnds_;
    long lastWhole_ = 0;

    static void check(std::error_code error, const std::string& name) {
        if (error) throw std::system_error(error, name + ": cannot write");
    }

    // The points whose rows have gone out whole.
    void settle() {
        std::size_t whole = 0;
        while (whole < pointEnds_.size() && pointEnds_[whole].first <= file_.written()) {
            lastWhole_ = pointEnds_[whole++].second;
        }
        pointEnds_.erase(pointEnds_.begin(), pointEnds_.begin() + static_cast<long>(whole));
    }
};

// Holds a shared lock on a table while it is read, so that the tables of a
// run still being written (the program holds a write lock on each) are
// refused rather than read in part.  Open file description locks, so that
// the reader's own descriptor of the table neither drops nor meets this one.
class ReadLock {
public:
    explicit ReadLock(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        // A table that cannot be opened is reported by its reader.
        if (fd_ < 0) return;
        struct flock whole {};
        whole.l_type = F_RDLCK;
        whole.l_whence = SEEK_SET;
        whole.l_start = 0;
        whole.l_len = 0;
        while (::fcntl(fd_, F_OFD_SETLK, &whole) != 0) {
            if (errno == EINTR) continue;
            // A file system that does not lock (or a FIFO) is read unlocked.
            if (errno != EACCES && errno != EAGAIN) break;
            ::close(fd_);
            fd_ = -1;
            throw TableError(path + ": a run of vandrolik is still writing it (it is locked)");
        }
    }
    ~ReadLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

private:
    int fd_ = -1;
};

// A row point,D1,gap of the gap table.
char* putGapRow(char* out, const SweepPoint& point, const ExpField& gap) {
    // 24 characters hold any 64-bit integer with its sign, so the error code of to_chars is not
    // looked at.
    out = std::to_chars(out, out + 24, point.point).ptr;
    *out++ = ',';
    out = writeExactDecimal(point.D1, out);
    *out++ = ',';
    out = writeExactDecimal(gap, out);
    *out++ = '\n';
    // The end is one past the newline and no null is written; the caller takes the length from the
    // pointer.
    return out;
}

long pointsOf(const std::string& levels) {
    struct stat s {};
    // A pipe has no size to count points from. stat follows links, so a link to a regular file is
    // accepted.
    if (::stat(levels.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) {
        throw TableError(levels + ": --columns needs a level table that is a file");
    }
    // Rounds up, so an incomplete last point still counts: 464 bytes give 1, 465 give (465 + 463)
    // / 464 = 2.
    return static_cast<long>((s.st_size + levelBytesPerPoint - 1) / levelBytesPerPoint);
}

std::vector<std::string> inputsOf(const Options& o) {
    std::vector<std::string> inputs = {o.levels};
    if (!o.vectors.empty()) inputs.push_back(o.vectors);
    if (!o.gap.empty()) inputs.push_back(o.gap);
    return inputs;
}

// The points of the sweep that the Hamiltonian is recovered from: enough to
// bound the parameters well, few enough to cost nothing beside the sweep.
constexpr std::size_t samplePoints = 256;

struct Recovered {
    HamiltonianTerms terms;
    RecoveredParameters parameters;
};

Recovered recover(const Options& o) {
    Recovered r;
    BatchSolver solver;
    r.terms = hamiltonianTerms(solver);
    r.parameters = recoverParameters(readSweepSample(o.levels, o.vectors, samplePoints), r.terms);
    return r;
}

// One line on standard error where the tables fit no Hamiltonian of the
// sweep's form.
void warnOfMisfit(const RecoveredParameters& p) {
    if (p.fits) return;
    std::array<char, statesRowBytes> misfit{};
    std::array<char, statesRowBytes> D1{};
    char* m = writeSixDigits(p.misfit, misfit.data());
    char* d = writeSixDigits(p.worstD1, D1.data());
    std::fprintf(stderr,
                 "%s: warning: no Hamiltonian of the sweep's form fits the tables (misfit %.*s "
                 "at point %ld, D1 = %.*s): tracks follow the energy order within the M-parity "
                 "blocks\n",
                 programName.data(), static_cast<int>(m - misfit.data()), misfit.data(),
                 p.worstPoint, static_cast<int>(d - D1.data()), D1.data());
}

int printParameters(const Options& o) {
    const std::vector<std::string> inputs = inputsOf(o);
    std::vector<std::unique_ptr<ReadLock>> locks;
    locks.reserve(inputs.size());
    for (const std::string& table : inputs) locks.push_back(std::make_unique<ReadLock>(table));
    {
        // The tables must be what the program writes: one pass checks them.
        SweepReader reader(o.levels, o.vectors);
        SweepPoint point;
        while (reader.next(point)) {
        }
    }
    const Recovered r = recover(o);
    const std::string text = describeParameters(r.parameters);
    std::fwrite(text.data(), 1, text.size(), stdout);
    warnOfMisfit(r.parameters);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int run(const Options& o, std::optional<Output>& output) {
    const std::vector<std::string> inputs = inputsOf(o);
    std::vector<std::unique_ptr<ReadLock>> locks;
    locks.reserve(inputs.size());
    for (const std::string& table : inputs) locks.push_back(std::make_unique<ReadLock>(table));
    SweepReader reader(o.levels, o.vectors);
    const Recovered recovered = reader.readsVectors() ? recover(o) : Recovered{};
    if (reader.readsVectors()) warnOfMisfit(recovered.parameters);
    Output& out = output.emplace(o.output);
    const bool thin = o.columns > 0;
    // The sixteen tracks (or levels), and the gap w(3) - w(1) as a seventeenth
    // line.
    TrackThinning thinning(thin ? pointsOf(o.levels) : 1, o.columns, productStateCount + 1);
    LevelTracks tracks(trackRules(recovered.parameters), recovered.terms);
    std::unique_ptr<RecordStream> gap;
    if (!o.gap.empty()) gap = std::make_unique<RecordStream>(o.gap, levelRecordSize);
    out.write(statesHeader);

    try {
        SweepPoint point;
        std::array<LevelState, productStateCount> states{};
        std::array<double, productStateCount> energies{};
        std::array<char, statesRowBytes> row{};
        while (reader.next(point)) {
            for (std::size_t j = 0; j < productStateCount; ++j) {
                if (reader.readsVectors()) {
                    describeLevel(point.re[j], point.im[j], point.squaredHalfUnits[j], states[j]);
                } else {
                    states[j] = LevelState{};
                }
                energies[j] = point.energies[j].value;
            }
            if (gap) {
                // The gap table's record of this point, with the point's D1.
                const char* r = gap->next();
                if (r == nullptr) {
                    throw TableError(gap->path() + ": ends after record "
                                     + std::to_string(gap->record()) + ", before point "
                                     + std::to_string(point.point) + " of " + o.levels);
                }
                ExpField g;
                if (std::memcmp(r + d1FieldAt, point.D1Text.data(), expFieldWidth) != 0
                    || !readExpField(r + levelFieldAt, g)
                    || !gapMatchesLevels(g, point.energies[0], point.energies[2])) {
                    gap->fail("not the gap of point " + std::to_string(point.point) + " of "
                              + o.levels);
                }
                char* end = putGapRow(row.data(), point, g);
                thinning.add(
                    point.point, productStateCount + 1, g.value, g.value,
                    std::string_view(row.data(), static_cast<std::size_t>(end - row.data())));
            }
            const LevelTrackIds ids =
                reader.readsVectors() ? tracks.next(point, states) : LevelTrackIds{};
            for (std::size_t j = 0; j < productStateCount; ++j) {
                const int level = static_cast<int>(j) + 1;
                if (thin) {
                    const char* end =
                        writeStatesRow(row.data(), point.point, point.D1, level, point.energies[j],
                                       point.energies[0], states[j], ids[j]);
                    const std::string_view text(row.data(),
                                                static_cast<std::size_t>(end - row.data()));
                    const double relative = energies[j] - energies[0];
                    // A level without a track (before the first point with
                    // sixteen finite levels, or without vectors) keeps its
                    // rows under its level number, as in the unthinned table.
                    thinning.add(point.point, ids[j] > 0 ? ids[j] : level, energies[j], relative,
                                 text);

                } else {
                    out.done(writeStatesRow(out.room(), point.point, point.D1, level,
                                            point.energies[j], point.energies[0], states[j],
                                            ids[j]));
                }
            }
            if (!thin) out.endPoint(point.point);
        }
        if (gap && gap->next() != nullptr) {
            gap->fail("the table holds more records than the points of " + o.levels);
        }
        if (thin) {
            // Each line followed by an empty line; the gap after a second one.
            const auto lines = thinning.finish();
            for (std::size_t t = 0; t < lines.size(); ++t) {
                if (lines[t].empty()) continue;
                if (t == productStateCount) out.write("\n");
                for (const std::string& r : lines[t]) out.write(r);
                out.write("\n");
            }
        }
        out.finish();
    } catch (const TableError&) {
        // On standard output or a device the rows of the points before the
        // fault stay.
        if (out.keepsRows() && !thin) out.flush();
        throw;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    // Before anything is read: an output that is one of the tables would
    // destroy it.
    if (const auto same = inputSameAsOutput(options.output, inputsOf(options))) {
        std::fprintf(
            stderr, "%s: %s: the output would overwrite its input table %s\n", programName.data(),
            options.output.empty() ? "standard output" : options.output.c_str(), same->c_str());
        return 1;
    }
    std::optional<Output> out;
    try {
        if (options.parameters) return printParameters(options);
        return run(options, out);
    } catch (const std::exception& e) {
        std::string where;
        if (out && out->keepsRows() && options.columns == 0) {
            const std::string& name = out->name();
            if (out->lastPointWhole() > 0) {
                where = " (the table on " + name + " stops after point "
                        + std::to_string(out->lastPointWhole()) + ")";
            } else {
                where = out->holdsHeader() ? " (" + name + " holds the header line only)"
                                           : " (nothing of the table reached " + name + ")";
            }
        }
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s%s\n", programName.data(), e.what(), where.c_str());
        return 1;
    }
}
