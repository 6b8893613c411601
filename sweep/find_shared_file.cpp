/*
 * Pairs each output with those before it and reports the first pair with equal identity.
 */
#include "sweep/find_shared_file.h"

#include <cstddef>
#include <string>

#include "tables/file_identity.h"

namespace vandrolik {

std::optional<RunFailure> findSharedFile(std::span<const NamedOutput> outputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Skipped only as the later of a pair; later outputs are still compared with it.
        if (outputs[i].statement == 0) continue;
        const std::optional<FileIdentity> identity = sharedFileIdentity(outputs[i].fd);
        if (!identity) continue;
        for (std::size_t before = 0; before < i; ++before) {
            // identity holds a value here, so an earlier output without one compares unequal.
            if (sharedFileIdentity(outputs[before].fd) != identity) continue;
            return failureWithMessage(outputs[i].statement, std::string(outputs[i].name) + " and "
                                                                + std::string(outputs[before].name)
                                                                + " are the same file");
        }
    }
    return std::nullopt;
}

}  // namespace vandrolik
