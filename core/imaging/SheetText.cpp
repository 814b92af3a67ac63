/*
 * Provides the bitmap-font implementation of the sheet text interface and a pixel blend in integer
 * arithmetic. Each role maps to a whole-number magnification, which the measuring and drawing
 * methods share, so measured sizes match what is drawn.
 */
#include "imaging/SheetText.h"

#include "imaging/TinyFont.h"

namespace imaging {
namespace {

int ScaleOf(TextRole role) {
    return role == TextRole::Title ? 3 : 2;
}

class TinyText final : public SheetText {
  public:
    int Width(std::string_view text, TextRole role) const override {
        return TinyTextWidth(text, ScaleOf(role));
    }
    int LineHeight(TextRole role) const override { return (kTinyGlyphHeight + 3) * ScaleOf(role); }
    int CapHeight(TextRole role) const override { return kTinyGlyphHeight * ScaleOf(role); }
    void Draw(platform::Surface& surface, int x, int y, std::string_view text,
              platform::Color color, TextRole role) const override {
        DrawTinyText(surface, x, y, text, color, ScaleOf(role));
    }
};

}  // namespace

const SheetText& TinySheetText() {
    // Built on the first call and shared by all callers; it holds no state.
    static const TinyText tiny;
    return tiny;
}

void BlendPixel(platform::Surface& surface, int x, int y, platform::Color color, int coverage) {
    if (coverage <= 0 || !surface.Contains(x, y))
        return;
    if (coverage >= 255) {
        surface.SetPixel(x, y, color);
        return;
    }
    const platform::Color under = surface.GetPixel(x, y);
    const auto mix = [coverage](unsigned over, unsigned back) {
        // Adding 127 rounds to nearest: 200 over 100 at coverage 128 gives 38427 / 255 = 150.
        return (over * static_cast<unsigned>(coverage) +
                back * static_cast<unsigned>(255 - coverage) + 127u) /
               255u;
    };
    surface.SetPixel(x, y,
                     platform::Rgb(mix(platform::RedOf(color), platform::RedOf(under)),
                                   mix(platform::GreenOf(color), platform::GreenOf(under)),
                                   mix(platform::BlueOf(color), platform::BlueOf(under))));
}

}  // namespace imaging
