/*
 * Works out the crop page's scale limits and steps from the picture's size, and checks a typed
 * scale against the same limits.
 */
#include "wizard/ScaleRange.h"

#include <algorithm>
#include <charconv>

#include "imaging/PageSize.h"

namespace wizard {

namespace {
// Rounds up only for a of zero or more and b above zero; FitScale's clamping of negative sizes to
// 0 ensures that.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return (a + b - 1) / b;
}
}  // namespace

int FitScale(std::int32_t w, std::int32_t h) {
    // A width of 241 gives 24100 / 240, rounded up to 101; rounding down would cut off the last
    // column.
    const std::int64_t across = CeilDiv(100 * std::int64_t{std::max(w, 0)}, imaging::kPageWidth);
    const std::int64_t down = CeilDiv(100 * std::int64_t{std::max(h, 0)}, imaging::kPageHeight);
    return static_cast<int>(std::max(across, down));
}

int MaxScale(std::int32_t w, std::int32_t h) {
    return std::max(kScaleClassicMax, FitScale(w, h));
}

int ScaleLineStep(int maxScale) {
    constexpr int kClassicRange = kScaleClassicMax - kScaleMin;
    // A maximum of 800 gives 700 / 700 = 1, and 2200 gives 2100 / 700 = 3.
    return std::max(1, (maxScale - kScaleMin) / kClassicRange);
}

int ScalePageStep(int maxScale) {
    return std::max(1, (maxScale - kScaleMin) / 5);
}

std::optional<int> ParseScale(const std::string& text, std::int32_t w, std::int32_t h,
                              std::string* reason) {
    const int max = MaxScale(w, h);
    if (text == "fit")
        return std::max(kScaleMin, FitScale(w, h));
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "150x", which from_chars alone would accept as
    // 150.
    if (ec == std::errc() && end == text.data() + text.size() && value >= kScaleMin && value <= max)
        return value;
    if (reason)
        *reason = "--scale " + text + ": expected fit or a scale from 100 to " +
                  std::to_string(max) + " for this picture";
    return std::nullopt;
}

}  // namespace wizard
