/*
 * Compares device and inode numbers from stat, so different spellings of a path and links still
 * match.
 */
#include "output/same_file.h"

#include <sys/stat.h>
#include <unistd.h>

namespace vandrolik {

std::optional<std::string> inputSameAsOutput(const std::string& output,
                                             std::span<const std::string> inputs) {
    struct stat out {};
    // Standard output is examined through its descriptor, which also finds an input that the shell
    // redirected output to.
    const bool exists = output.empty() || output == "-" ? ::fstat(STDOUT_FILENO, &out) == 0
                                                        : ::stat(output.c_str(), &out) == 0;
    if (!exists || S_ISCHR(out.st_mode)) return std::nullopt;
    for (const std::string& input : inputs) {
        struct stat in {};
        if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
            return input;
        }
    }
    return std::nullopt;
}

}  // namespace vandrolik
