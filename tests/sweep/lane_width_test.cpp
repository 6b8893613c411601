// The lane widths of the program: the choice of width for given processor
// features, and the sweep run in this process at every width the processor
// supports, whose tables must equal the kept golden ones byte for byte (the
// program itself runs only at the widest).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "solve/lane_width_choice.h"
#include "sweep/run_outputs.h"
#include "sweep/sweep_levels.h"
#include "sweep/sweep_settings.h"

namespace vandrolik {
namespace {

namespace fs = std::filesystem;

TEST(LaneWidthChoice, WidestWidthWhoseInstructionsThereAreAll) {
    struct Case {
        ProcessorFeatures features;
        int width;
        bool runs16;
    };
    constexpr ProcessorFeatures avx512{
        .avx2 = true, .avx512f = true, .avx512dq = true, .avx512vl = true, .avx512bw = true};
    const auto without = [](ProcessorFeatures f, bool ProcessorFeatures::*part) {
        f.*part = false;
        return f;
    };
    const Case cases[] = {
        {{}, 2, false},                               // any x86-64: SSE2
        {{.avx2 = true}, 8, false},                   // AVX2 without AVX-512: two registers
        {{.avx2 = true, .avx512f = true}, 8, false},  // the foundation alone
        {without(avx512, &ProcessorFeatures::avx512dq), 8, false},
        {without(avx512, &ProcessorFeatures::avx512vl), 8, false},
        {without(avx512, &ProcessorFeatures::avx512bw), 8, false},
        {avx512, 16, true},
        // The AVX-512 code uses AVX2 as well.
        {without(avx512, &ProcessorFeatures::avx2), 2, false},
    };
    for (const Case& c : cases) {
        const ProcessorFeatures& f = c.features;
        SCOPED_TRACE(testing::Message()
                     << f.avx2 << f.avx512f << f.avx512dq << f.avx512vl << f.avx512bw);
        EXPECT_EQ(laneWidthFor(f), c.width);
        EXPECT_TRUE(runsLaneWidth(f, 2));
        EXPECT_EQ(runsLaneWidth(f, 4), f.avx2);
        EXPECT_EQ(runsLaneWidth(f, 8), f.avx2);
        EXPECT_EQ(runsLaneWidth(f, 16), c.runs16);
        EXPECT_FALSE(runsLaneWidth(f, 32));
    }
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The golden sweep (J = 1, D1 from -5 to 5 by 0.05, E1/D1 = 0.1,
// E2/D2 = 0.2, 201 points) with and without eigenvectors, in a folder of its
// own, at one width.
class SweepAtWidth : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!runsLaneWidth(processorFeatures(), GetParam()))
            GTEST_SKIP() << "this processor has no " << GetParam() << "-lane instructions";
        folder_ =
            fs::temp_directory_path()
            / ("vandrolik-lanes" + std::to_string(GetParam()) + "-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        home_ = fs::current_path();
    }
    void TearDown() override {
        if (folder_.empty()) return;
        fs::current_path(home_);
        fs::remove_all(folder_);
    }

    // Runs the sweep in its own subfolder and returns that folder.
    fs::path sweep(std::int32_t matz) {
        fs::path here = folder_ / std::to_string(matz);
        fs::create_directory(here);
        fs::current_path(here);
        SweepSettings settings;
        settings.J = 1;
        settings.D1min = -5;
        settings.D1max = 5;
        settings.step = 0.05;
        settings.ratioE1D1 = 0.1;
        settings.ratioE2D2 = 0.2;
        settings.matz = matz;
        {
            RunOutputs outputs;
            const auto swept = sweepLevels(outputs, settings, GetParam());
            EXPECT_FALSE(swept.has_value()) << swept->message();
            const auto closed = closeOutputs(outputs);
            EXPECT_FALSE(closed.has_value()) << closed->message();
        }
        fs::current_path(home_);
        return here;
    }

private:
    fs::path folder_, home_;
};

TEST_P(SweepAtWidth, WritesTheGoldenTables) {
    const fs::path golden = VANDROLIK_GOLDEN_TABLES;
    for (const std::int32_t matz : {0, 1}) {
        SCOPED_TRACE(matz);
        const fs::path here = sweep(matz);
        for (const char* table : {"fort.10", "fort.20"}) {
            const std::string got = contents(here / table);
            EXPECT_FALSE(got.empty()) << table;
            EXPECT_TRUE(got == contents(golden / table)) << table << " differs";
        }
        EXPECT_EQ(fs::exists(here / "fort.30"), matz != 0);
        if (matz != 0) {
            EXPECT_TRUE(contents(here / "fort.30") == contents(golden / "fort.30"))
                << "fort.30 differs";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWidth, SweepAtWidth, testing::ValuesIn(laneWidths),
                         [](const testing::TestParamInfo<int>& info) {
                             return "lanes" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace vandrolik
