/*
 * Measures how far a font colour stands out from the pixels its text lies on. MeasureTextContrast
 * has TextAreaPixels gather the pixels and passes the list to MeasureContrast, which weighs each
 * pixel against the font and condenses the ratios into a share and a decile. The luminances come
 * from one lookup table that all calls share.
 */
#include "imaging/TextContrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace imaging {
namespace {

// Linear light of each 8-bit sRGB value.
const std::array<double, 256>& LinearTable() {
    // Built on the first call and kept; C++ makes the initialisation of a local static
    // thread-safe, so callers need no lock.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v) {
            const double c = v / 255.0;
            t[static_cast<std::size_t>(v)] =
                c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

}  // namespace

double RelativeLuminance(platform::Color color) {
    const auto& t = LinearTable();
    return 0.2126 * t[platform::RedOf(color)] + 0.7152 * t[platform::GreenOf(color)] +
           0.0722 * t[platform::BlueOf(color)];
}

double ContrastRatio(platform::Color a, platform::Color b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<platform::Color> TextAreaPixels(const platform::Surface& page,
                                            const std::vector<TextArea>& areas) {
    const int w = page.Width();
    const int h = page.Height();
    std::vector<platform::Color> pixels;
    if (areas.empty()) {
        pixels.assign(page.Pixels().begin(), page.Pixels().end());
        return pixels;
    }
    // A pixel in two areas is one pixel of text.
    std::vector<bool> inside(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), false);
    // The clamps keep the index inside the page; an area wholly off the page, or with its edges
    // reversed, marks nothing.
    for (const TextArea& a : areas)
        for (int y = std::max(a.top, 0); y < std::min(a.bottom, h); ++y)
            for (int x = std::max(a.left, 0); x < std::min(a.right, w); ++x)
                inside[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                       static_cast<std::size_t>(x)] = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inside[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                       static_cast<std::size_t>(x)])
                pixels.push_back(page.Row(y)[x]);
    return pixels;
}

ContrastMeasure MeasureContrast(const std::vector<platform::Color>& pixels, platform::Color font) {
    ContrastMeasure m;
    m.pixels = pixels.size();
    if (pixels.empty())
        return m;
    // Worked out once, ahead of the loop; the loop then applies the same formula as ContrastRatio.
    const double fontLight = RelativeLuminance(font);
    std::vector<double> ratios;
    ratios.reserve(pixels.size());
    std::size_t readable = 0;
    for (const platform::Color c : pixels) {
        const double l = RelativeLuminance(c);
        const double ratio = (std::max(l, fontLight) + 0.05) / (std::min(l, fontLight) + 0.05);
        readable += ratio >= kReadableContrast ? 1 : 0;
        ratios.push_back(ratio);
    }
    m.readableShare = static_cast<double>(readable) / static_cast<double>(pixels.size());
    // A tenth of the count, rounded up, as an index from 0: 25 pixels give 34 / 10 - 1 = 2, the
    // third lowest ratio, and a single pixel gives 0. The early return for no pixels keeps this
    // from wrapping below zero.
    const std::size_t decile = (pixels.size() + 9) / 10 - 1;
    // Puts the right value at that index without a full sort. It reorders ratios, which no longer
    // match the order of pixels afterwards.
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(decile),
                     ratios.end());
    m.worstDecile = ratios[decile];
    return m;
}

std::string FormatContrastRatio(double ratio) {
    char text[32];
    // 4.49 becomes floor(44.9) / 10 = 4.4, where the format alone would round it up to 4.5.
    std::snprintf(text, sizeof text, "%.1f : 1", std::floor(ratio * 10.0) / 10.0);
    return text;
}

ContrastMeasure MeasureTextContrast(const platform::Surface& page,
                                    const std::vector<TextArea>& areas, platform::Color font) {
    return MeasureContrast(TextAreaPixels(page, areas), font);
}

}  // namespace imaging
