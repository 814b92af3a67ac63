#include "imaging/Dither16.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace imaging {
namespace {

// Values are in sixteenths, so the carried error keeps its fractions.
constexpr int kOne = 16;

// What a 16-bit page shows for a 5-bit level, as StoredColor widens it.
constexpr int Shown(int level) {
    return (level * 255 + 15) / 31;
}

// The level whose shown value lies nearest to want (in sixteenths, 0 … 255 × 16).
int NearestLevel(int want) {
    int level = (want * 31 + 255 * kOne / 2) / (255 * kOne);
    int best = level;
    for (int q = std::max(level - 1, 0); q <= std::min(level + 1, 31); ++q)
        if (std::abs(want - Shown(q) * kOne) < std::abs(want - Shown(best) * kOne))
            best = q;
    return best;
}

}  // namespace

platform::Surface DitherTo16(const platform::Surface& source) {
    const int w = source.Width();
    const int h = source.Height();
    platform::Surface out = platform::Surface::Uninitialized(w, h);
    // Errors carried to this row and to the next, per channel, with a spare cell at either end.
    std::array<std::vector<int>, 3> here, next;
    for (int k = 0; k < 3; ++k) {
        here[static_cast<std::size_t>(k)].assign(static_cast<std::size_t>(w) + 2, 0);
        next[static_cast<std::size_t>(k)].assign(static_cast<std::size_t>(w) + 2, 0);
    }
    for (int y = 0; y < h; ++y) {
        const platform::Color* from = source.Row(y);
        platform::Color* to = out.Row(y);
        for (int x = 0; x < w; ++x) {
            const platform::Color c = from[x];
            const std::array<int, 3> channel{static_cast<int>(platform::RedOf(c)),
                                             static_cast<int>(platform::GreenOf(c)),
                                             static_cast<int>(platform::BlueOf(c))};
            std::array<int, 3> shown{};
            const auto at = static_cast<std::size_t>(x) + 1;
            for (std::size_t k = 0; k < 3; ++k) {
                const int want = std::clamp(channel[k] * kOne + here[k][at], 0, 255 * kOne);
                shown[k] = Shown(NearestLevel(want));
                const int error = want - shown[k] * kOne;
                // Integer shares of 3, 5 and 1 sixteenths; the rest goes right, so no error is
                // lost.
                const int downLeft = error * 3 / 16;
                const int down = error * 5 / 16;
                const int downRight = error / 16;
                here[k][at + 1] += error - downLeft - down - downRight;
                next[k][at - 1] += downLeft;
                next[k][at] += down;
                next[k][at + 1] += downRight;
            }
            to[x] = platform::Rgb(static_cast<unsigned>(shown[0]), static_cast<unsigned>(shown[1]),
                                  static_cast<unsigned>(shown[2]));
        }
        for (std::size_t k = 0; k < 3; ++k) {
            std::swap(here[k], next[k]);
            std::fill(next[k].begin(), next[k].end(), 0);
        }
    }
    return out;
}

const platform::Surface& PageForDepth(const platform::Surface& source, int depth, bool dither,
                                      platform::Surface& scratch) {
    if (!dither || depth != 16)
        return source;
    scratch = DitherTo16(source);
    return scratch;
}

}  // namespace imaging
