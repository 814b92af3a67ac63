/*
 * Checks how a scroll bar code turns the current position into the next one. Each table row
 * becomes a test of its own through NextScrollPosition.
 */
#include "wizard/ScrollRule.h"

#include <gtest/gtest.h>

namespace {

// The thumb value counts for codes 4 and 5 and is ignored by the others. No limit is applied here:
// 0 can become -1 and 100 can become 101, so the caller has to handle positions outside the range.
struct Row {
    const char* name;
    int code;
    std::int16_t current, thumb, expected;
};

const Row kRows[] = {
    {"LineUp", 0, 40, 7, 39},
    {"LineDown", 1, 40, 7, 41},
    {"PageUpMovesOne", 2, 40, 7, 39},
    {"PageDownMovesOne", 3, 40, 7, 41},
    {"ThumbPosition", 4, 40, 7, 7},
    {"ThumbTrack", 5, 40, 7, 7},
    {"TopMovesOne", 6, 40, 7, 39},
    {"BottomMovesOne", 7, 40, 7, 41},
    {"EndScrollKeeps", 8, 40, 7, 40},
    {"AboveEndKeeps", 9, 40, 7, 40},
    {"LineLeftBeyondZero", 0, 0, 0, -1},
    {"TopBeyondZero", 6, 0, 0, -1},
    {"LineRightBeyondHundred", 1, 100, 0, 101},
    {"BottomBeyondHundred", 7, 100, 0, 101},
    {"EndBringsBackScrollBarPosition", 8, 0, 55, 0},
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class ScrollRuleTable : public testing::TestWithParam<Row> {};

TEST_P(ScrollRuleTable, GivesTheNewPosition) {
    const Row& r = GetParam();
    EXPECT_EQ(wizard::NextScrollPosition(r.code, r.current, r.thumb), r.expected);
}

INSTANTIATE_TEST_SUITE_P(CropScroll, ScrollRuleTable, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
