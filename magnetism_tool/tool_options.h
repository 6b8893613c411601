// The options that every curve of the magnetism tool shares, and the walk
// over a subcommand's arguments.
//
//   -J J              exchange, cm^-1 (-2J S1.S2; default 0)
//   -D D1             axial zero-field splitting of ion 1, cm^-1 (default 0)
//   --D2 D2           of ion 2 (default D1, as in the sweep)
//   -r R1[,R2]        E1/D1 and E2/D2 (one value for both; default 0)
//   -g G | GX,GY,GZ   g-values, both ions alike (default 2.0), each > 0
//   --direction X,Y,Z one single-crystal field direction (normalised)
//   --directions N    at least N directions for the powder (n x n with
//                     n = ceil(sqrt(N)); default 64)
//   -j N              threads (default: the processor's cores)
//   -o FILE           the table (through a temporary name beside FILE)
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "magnetism/magnetism_curves.h"
#include "magnetism/pair_model.h"

namespace vandrolik {

// The lines of a subcommand's help that describe the options above.
extern const std::string_view commonOptionsHelp;

// The arguments of a subcommand, one after another.
class Arguments {
public:
    Arguments(int argc, char** argv, int first) : argc_(argc), argv_(argv), at_(first) {}
    bool done() const { return at_ >= argc_; }
    std::string_view next() { return argv_[at_++]; }
    // The value after option (UsageError when there is none).
    std::string_view value(std::string_view option);

private:
    int argc_;
    char** argv_;
    int at_;
};

struct CommonOptions {
    PairModel model;
    std::optional<double> D2;  // D1 unless given
    CurveSettings curve;
    std::string output;  // empty: standard output

    CommonOptions();
    // The model with D2 resolved.
    PairModel pairModel() const;
};

// Takes option (and its value from arguments) when it is one of the shared
// options above; false when it is not.  UsageError for a bad value.
bool takeCommonOption(std::string_view option, Arguments& arguments, CommonOptions& options);

// Reads a subcommand's arguments: -h or --help prints usage and
// commonOptionsHelp on standard output and gives the exit status (the
// subcommand is then done); a shared option goes to options; any other to
// own, which takes it (and its value) and returns true, or returns false for
// an unknown option (UsageError).  std::nullopt when all were read.
std::optional<int> readArguments(
    Arguments& arguments, CommonOptions& options, std::string_view usage,
    const std::function<bool(std::string_view option, Arguments& arguments)>& own);

// The whole number in text, from low to high.
int parseCount(std::string_view option, std::string_view text, int low, int high);

}  // namespace vandrolik
