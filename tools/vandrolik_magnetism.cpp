// vandrolik-magnetism: what the pair does in a magnetometer and a
// calorimeter, as CSV tables.  See doc/vandrolik-magnetism.1.  The
// subcommands live in magnetism_tool/, one file each; this front end only
// dispatches on their table and reports their faults.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "magnetism_tool/subcommands.h"
#include "magnetism_tool/usage_error.h"

namespace {

using namespace vandrolik;

// Made from a literal, so data() ends in a null and can go to %s.
constexpr std::string_view programName = "vandrolik-magnetism";

void printUsage() {
    std::FILE* out = stdout;
    std::fprintf(out, "usage: %s SUBCOMMAND [OPTIONS]\n\n", programName.data());
    for (const Subcommand& s : subcommands()) {
        // The summary is printed by its length and needs no terminating null; the name goes
        // through %s and does need one.
        std::fprintf(out, "  %-16s %.*s\n", s.name.data(), static_cast<int>(s.summary.size()),
                     s.summary.data());
    }
    std::fprintf(out,
                 "\n%s SUBCOMMAND --help tells the options of each.\n"
                 "  -h, --help        print this help and exit\n"
                 "  --version         print the version and exit\n",
                 programName.data());
}

}  // namespace

// Returns 0 for help or version, 2 for a fault in the command line and 1 for a failure while
// working; otherwise the subcommand's own result is the exit status.
int main(int argc, char** argv) {
    std::string names;
    // The separator comes before each name but the first, giving "a, b, c" for both error messages
    // below.
    for (const Subcommand& s : subcommands())
        names += (names.empty() ? "" : ", ") + std::string(s.name);
    if (argc < 2) {
        std::fprintf(stderr, "%s: needs a subcommand (%s)\n", programName.data(), names.c_str());
        return 2;
    }
    const std::string_view first = argv[1];
    if (first == "-h" || first == "--help") {
        printUsage();
        // Output is buffered, so a full disk may show only at the flush; checking it here turns
        // that into exit status 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (first == "--version") {
        std::printf("%s %s\n", programName.data(), VANDROLIK_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    for (const Subcommand& s : subcommands()) {
        if (s.name != first) continue;
        // Index 2 is the first word after the subcommand's name, which is argv[1].
        Arguments arguments(argc, argv, 2);
        try {
            return s.run(arguments);
        } catch (const UsageError& e) {
            // This handler stands before the general one so that a usage fault returns 2, not 1.
            std::fprintf(stderr, "%s %s: %s\n", programName.data(), s.name.data(), e.what());
            return 2;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s %s: %s\n", programName.data(), s.name.data(), e.what());
            return 1;
        }
    }
    // Reached only when no name matched, because a match returns from within the loop.
    std::fprintf(stderr, "%s: unknown subcommand %s (%s)\n", programName.data(), argv[1],
                 names.c_str());
    return 2;
}
