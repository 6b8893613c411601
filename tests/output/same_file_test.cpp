/*
 * Checks on real files that inputSameAsOutput finds the input which an output path would
 * overwrite. The answer is the input's path as listed in inputs, not the name the output was
 * given, or nullopt when no input is meant.
 */
#include "output/same_file.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scratch_folder.h"

namespace vandrolik {
namespace {

using testing::put;
using testing::ScratchFolder;

TEST(InputSameAsOutput, FindsAnInputUnderAnyOfItsNames) {
    ScratchFolder folder;
    put(folder / "fort.10", "levels");
    put(folder / "fort.30", "vectors");
    std::filesystem::create_symlink("fort.10", folder / "link");
    // A hard link is a second name of equal rank, with no target to follow, so comparing resolved
    // paths would not find it.
    std::filesystem::create_hard_link(folder / "fort.30", folder / "hard");
    const std::vector<std::string> inputs = {folder / "fort.10", folder / "fort.30"};
    struct Case {
        std::string output;
        std::optional<std::string> same;
    };
    const Case cases[] = {
        {folder / "fort.10", folder / "fort.10"},
        {folder / "link", folder / "fort.10"},
        {folder / "hard", folder / "fort.30"},
        {folder / "states.csv", std::nullopt},  // not there yet
        {"/dev/zero", std::nullopt},            // a device: writing there destroys no input
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inputSameAsOutput(c.output, inputs), c.same) << c.output;
    }
    // Once it exists, the output is a different file from both inputs, so the answer stays
    // nullopt.
    put(folder / "states.csv", "");
    EXPECT_EQ(inputSameAsOutput(folder / "states.csv", inputs), std::nullopt);
}

}  // namespace
}  // namespace vandrolik
