#pragma once
// The pixels of a photograph for the benchmarks that encode one: light and shade, mid-scale
// texture and a little sensor noise, so an encoder meets what a camera gives, not flat colour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// Three bytes a pixel, red first, row after row; the same bytes on every run.
inline std::vector<std::uint8_t> PhotographRgb(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double light = 0.5 + 0.35 * std::sin(x / 610.0 + y / 870.0);
            const double texture = 0.12 * std::sin(x / 23.0) * std::cos(y / 31.0 + x / 97.0);
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            for (int c = 0; c < 3; ++c) {
                seed = seed * 1664525u + 1013904223u;
                const double noise = ((seed >> 24) - 128.0) / 2048.0;
                const double tint = 0.8 + 0.2 * c * std::cos(y / 400.0);
                const double v = 255.0 * (light * tint + texture + noise);
                p[c] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    return rgb;
}

}  // namespace bench
