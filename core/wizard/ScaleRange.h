#pragma once
// How far the crop page's "Scale" trackbar reaches: beyond 800 (the picture at 1/8) to the scale at
// which the whole picture fits the page, so the last position always shows all of it.
#include <cstdint>
#include <optional>
#include <string>

namespace wizard {

inline constexpr int kScaleMin = 100;
inline constexpr int kScaleClassicMax = 800;

// ceil(100 · max(w / 240, h / 294)), in integers: the smallest scale at which a picture of
// w × h pixels lies wholly inside the page. A picture no larger than the page gives 100 or less;
// an empty one 0. Pictures are at most 32,767 pixels a side, so the result fits the 16-bit scale.
int FitScale(std::int32_t w, std::int32_t h);

// The trackbar's maximum: the larger of 800 and the fit scale.
int MaxScale(std::int32_t w, std::int32_t h);

// Steps over 100 … max: a line step of 1 up to 800 and about a 700th of the range beyond, so the
// arrow keys cross any range in about as many presses as today's; a page is a fifth of the range,
// the platform trackbar's own page.
int ScaleLineStep(int maxScale);
int ScalePageStep(int maxScale);

// A typed --scale: "fit" or a whole number from 100 up to the larger of 800 and the fit scale of
// a w × h picture. Nothing, with reason, when it is neither.
std::optional<int> ParseScale(const std::string& text, std::int32_t w, std::int32_t h,
                              std::string* reason = nullptr);

}  // namespace wizard
