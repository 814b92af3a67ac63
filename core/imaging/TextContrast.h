#pragma once
// How well a font colour reads on a page: the contrast ratio of WCAG 2 (relative luminance of
// sRGB), measured over the page's text areas pixel by pixel.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Surface.h"

namespace imaging {

// The ratio a page's text needs to read well.
inline constexpr double kReadableContrast = 4.5;

// A rectangle text is drawn in: right and bottom exclusive, page pixels.
struct TextArea {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const TextArea&, const TextArea&) = default;
};

// 0.0 (black) … 1.0 (white), as WCAG 2 defines it.
double RelativeLuminance(platform::Color color);
// (lighter + 0.05) / (darker + 0.05): 1.0 … 21.0.
double ContrastRatio(platform::Color a, platform::Color b);

struct ContrastMeasure {
    std::size_t pixels = 0;      // counted once where areas overlap
    double readableShare = 1.0;  // of those, the share at kReadableContrast or more
    double worstDecile = 21.0;   // the best ratio among the worst tenth of the pixels
    bool Readable() const { return readableShare >= 0.9; }
};

// Over the pixels of page inside areas (clipped to the page; the whole page when areas is
// empty). A page or area with no pixel measures as readable.
ContrastMeasure MeasureTextContrast(const platform::Surface& page,
                                    const std::vector<TextArea>& areas, platform::Color font);

// The pixels MeasureTextContrast looks at, row by row from the top, each left to right.
std::vector<platform::Color> TextAreaPixels(const platform::Surface& page,
                                            const std::vector<TextArea>& areas);

// "1.1 : 1": one decimal, cut rather than rounded, so a ratio below 4.5 never shows as 4.5.
std::string FormatContrastRatio(double ratio);

// The same measure over pixels already taken.
ContrastMeasure MeasureContrast(const std::vector<platform::Color>& pixels, platform::Color font);

}  // namespace imaging
