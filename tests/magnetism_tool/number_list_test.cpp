// The numbers and lists of the magnetism tool's options.
#include "magnetism_tool/number_list.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "magnetism_tool/usage_error.h"

namespace vandrolik {
namespace {

// Each text is read either as a range of three numbers parted by colons or as values parted by
// commas; a single number such as -0.5 is a list of one.
TEST(NumberList, RangesAndValues) {
    struct Case {
        const char* text;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"0:0.3:0.1", {0.0, 0.1, 0.2, 0.3}},  // LAST reached within rounding, and kept exact
        {"2:10:2", {2.0, 4.0, 6.0, 8.0, 10.0}},
        {"1:2:0.3", {1.0, 1.3, 1.6, 1.9}},  // LAST not reached: the values before it
        {"5:1:-2", {5.0, 3.0, 1.0}},
        {"7:7:0", {7.0}},
        {"3:3:1", {3.0}},
        {"300,2,1e1", {300.0, 2.0, 10.0}},
        {"-0.5", {-0.5}},
        {"0x10", {16.0}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = parseList("-T", c.text);
        // An ASSERT, since the loop below indexes c.values by the size of got and would read past
        // its end if got were longer.
        ASSERT_EQ(got.size(), c.values.size()) << c.text;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Every value is FIRST + k STEP as a double, the last one LAST.
            EXPECT_DOUBLE_EQ(got[i], c.values[i]) << c.text << " value " << i;
        }
        // EXPECT_DOUBLE_EQ lets a few ulps pass, this comparison none: 0 + 3 * 0.1 is
        // 0.30000000000000004 in doubles, so the range 0:0.3:0.1 must end with LAST itself and not
        // with the computed sum.
        EXPECT_EQ(got.back(), c.values.back()) << c.text;
    }
    // Both ends count: 7 / 0.1 is 70 steps and so 71 values; below, 298 / 2 is 149 steps and so
    // 150 values.
    EXPECT_EQ(parseList("-B", "0:7:0.1").size(), 71U);
    EXPECT_EQ(parseList("-T", "2:300:2").size(), 150U);
}

TEST(NumberList, FaultsNameTheOptionAndTheFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A STEP of 0 is a fault only when FIRST and LAST differ, as 7:7:0 above gives one value. The
    // range 0:1:1e-9 would hold about 1e9 values, past the limit of 1e7.
    const Case cases[] = {
        {"", "-T: an empty number"},
        {"1,,2", "-T: an empty number"},
        {"abc", "-T: \"abc\" is not a number"},
        {" 1", "-T: \" 1\" is not a number"},
        {"1 ", "-T: \"1 \" is not a number"},
        {"2K", "-T: \"2K\" is not a number"},
        {"inf", "-T: \"inf\" is not a finite number"},
        {"nan", "-T: \"nan\" is not a finite number"},
        {"1e999", "-T: \"1e999\" is not a finite number"},
        {"1:2", "-T: a range is FIRST:LAST:STEP, not \"1:2\""},
        {"1:2:3:4", "-T: a range is FIRST:LAST:STEP, not \"1:2:3:4\""},
        {"1:5:0", "-T: a STEP of 0 never reaches LAST (an endless list)"},
        {"5:1:1", "-T: the STEP leads away from LAST (an empty list)"},
        {"0:1:1e-9", "-T: more than 10000000 values"},
    };
    for (const Case& c : cases) {
        try {
            parseList("-T", c.text);
            // Reached only when parseList returns; without it a text wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << "no fault for \"" << c.text << "\"";
        } catch (const UsageError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
    // The last argument is the number of values wanted: two in place of three is a fault.
    EXPECT_THROW(parseValues("-g", "2,2", 3), UsageError);
    EXPECT_EQ(parseValues("-g", "2,2.1,1.9", 3).size(), 3U);
}

}  // namespace
}  // namespace vandrolik
