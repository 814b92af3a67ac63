/*
 * Checks the range of the zoom scale, in percent, for a picture placed on the 240 by 294 page. One
 * table drives both the fit, maximum and step functions and a cross-check against
 * ComputeCanvasGeometry, which must show the whole picture at the maximum. ParseScale is then held
 * to the same range for typed values.
 */
#include "wizard/ScaleRange.h"

#include <gtest/gtest.h>

#include <string>

#include "wizard/ComposeCanvas.h"

namespace {

// The steps belong to the maximum, not to the fit. The rows agree with (max - 100) / 700 for line
// and (max - 100) / 5 for page, rounded down: 2500 gives 3 and 480, 13653 gives 19 and 2710.
struct FitRow {
    const char* name;
    std::int32_t w, h;
    int fit, max, line, page;
};

// fit = ceil(100 · max(w / 240, h / 294)); max = max(800, fit).
const FitRow kFits[] = {
    {"Landscape24MP", 6000, 4000, 2500, 2500, 3, 480},
    {"Portrait24MP", 4000, 6000, 2041, 2041, 2, 388},
    {"Landscape96MP", 12000, 8000, 5000, 5000, 7, 980},
    {"OnePixelOverThePage", 241, 295, 101, 800, 1, 140},
    {"ExactlyThePage", 240, 294, 100, 800, 1, 140},
    {"WidthDecidesByAHair", 2401, 2940, 1001, 1001, 1, 180},
    {"HeightDecides", 2400, 2941, 1001, 1001, 1, 180},
    {"EighthStillClassic", 1920, 2352, 800, 800, 1, 140},
    {"JustBeyondTheEighth", 1921, 2352, 801, 801, 1, 140},
    {"Small", 100, 50, 42, 800, 1, 140},
    {"Empty", 0, 0, 0, 800, 1, 140},
    {"LargestSide", 32767, 32767, 13653, 13653, 19, 2710},
};

void PrintTo(const FitRow& row, std::ostream* os) {
    *os << row.name;
}

class FitScaleTable : public testing::TestWithParam<FitRow> {};

TEST_P(FitScaleTable, FitMaximumAndSteps) {
    const FitRow& r = GetParam();
    EXPECT_EQ(wizard::FitScale(r.w, r.h), r.fit);
    EXPECT_EQ(wizard::MaxScale(r.w, r.h), r.max);
    EXPECT_EQ(wizard::ScaleLineStep(r.max), r.line);
    EXPECT_EQ(wizard::ScalePageStep(r.max), r.page);
}

// GoogleTest takes the row name as part of the test name, so it must be unique and made of
// letters, digits or underscores, without blanks.
INSTANTIATE_TEST_SUITE_P(ScaleRange, FitScaleTable, testing::ValuesIn(kFits),
                         [](const auto& info) { return std::string(info.param.name); });

// The last position shows the whole picture, centred; one position before it (when it is still
// the fit's range) the exact quotient says the picture no longer fits.
TEST(ScaleRangeTest, FitScaleShowsTheWholePicture) {
    for (const FitRow& r : kFits) {
        if (r.w == 0)
            continue;
        const auto g =
            wizard::ComputeCanvasGeometry(r.w, r.h, static_cast<std::int16_t>(r.max), 50, 50);
        EXPECT_LE(g.sw, 240) << r.name;
        EXPECT_LE(g.sh, 294) << r.name;
        EXPECT_GE(g.x, 0) << r.name;
        EXPECT_GE(g.y, 0) << r.name;
        EXPECT_LE(g.x + g.sw, 240) << r.name;
        EXPECT_LE(g.y + g.sh, 294) << r.name;
        if (r.fit > 100) {
            // One percent less must be too little, which proves the fit is the smallest that
            // works. For 241 by 295 the fit is 101, and at 100 the width gives 24100 > 24000.
            const std::int64_t before = r.fit - 1;
            EXPECT_TRUE(100 * std::int64_t{r.w} > 240 * before ||
                        100 * std::int64_t{r.h} > 294 * before)
                << r.name;
        }
    }
}

// The accepted range runs from 100 to the picture's maximum. For 100 by 50 the fit is 42, so the
// word "fit" is raised to 100, while 800 is accepted and 801 refused.
struct ParseRow {
    const char* text;
    std::int32_t w, h;
    int expected;  // 0: refused
};

TEST(ScaleRangeTest, ParseScale) {
    const ParseRow rows[] = {
        {"fit", 6000, 4000, 2500},      {"fit", 100, 50, 100},  {"2500", 6000, 4000, 2500},
        {"2501", 6000, 4000, 0},        {"800", 100, 50, 800},  {"801", 100, 50, 0},
        {"100", 6000, 4000, 100},       {"99", 6000, 4000, 0},  {"", 6000, 4000, 0},
        {"12x", 6000, 4000, 0},         {"Fit", 6000, 4000, 0}, {"-100", 6000, 4000, 0},
        {"99999999999", 6000, 4000, 0},
    };
    for (const ParseRow& r : rows) {
        std::string reason;
        const auto scale = wizard::ParseScale(r.text, r.w, r.h, &reason);
        if (r.expected == 0) {
            EXPECT_FALSE(scale) << r.text;
            EXPECT_NE(reason.find("fit"), std::string::npos) << r.text;
        } else {
            ASSERT_TRUE(scale) << r.text;
            EXPECT_EQ(*scale, r.expected) << r.text;
        }
    }
}

}  // namespace
