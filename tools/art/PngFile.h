#pragma once
// A small PNG encoder (8-bit RGBA, stored deflate blocks): the icon's copies for toolkits that
// prefer PNG. No compression is needed at icon sizes.
#include <cstdint>
#include <vector>

namespace art {

// rgba holds width × height pixels of 4 bytes, top row first.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace art
