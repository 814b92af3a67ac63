#pragma once
// What the handheld's menu program needs of a skin's page bitmap and text file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace library {

// Nothing when a file of fileSize bytes beginning with head (at least its headers and palette) is
// a bitmap of 240 × 294 at 16 or 24 bits a pixel whose rows are all there; otherwise the reason,
// as "is 100 × 50, not 240 × 294". Judged from the headers and the size alone, so the file need
// not be read whole.
[[nodiscard]] std::optional<std::string> PageBitmapProblem(std::span<const std::uint8_t> head,
                                                           std::uint64_t fileSize);

// Whether the bytes begin with a font colour "RRR,GGG,BBB": three digits a field, each at most
// 255, separated by commas.
bool BeginsWithFontColor(std::span<const std::uint8_t> bytes);

}  // namespace library
