#pragma once
// What the handheld's menu program needs of a skin's page bitmap and text file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace library {

// Nothing when the bytes are a bitmap our reader decodes, 240 × 294 at 16 or 24 bits a pixel;
// otherwise the reason, as "is 100 × 50, not 240 × 294".
std::optional<std::string> PageBitmapProblem(std::span<const std::uint8_t> bytes);

// Whether the bytes begin with a font colour "RRR,GGG,BBB": three digits a field, each at most
// 255, separated by commas.
bool BeginsWithFontColor(std::span<const std::uint8_t> bytes);

}  // namespace library
