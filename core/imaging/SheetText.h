#pragma once
// How labels are set on a sheet drawn into a surface: the tiny bitmap font here, an outline font
// (FreeTypeSheetText.h) or the window system's own font, one layout for all of them.
#include <string_view>

#include "platform/Surface.h"

namespace imaging {

enum class TextRole { Body, Title };

class SheetText {
  public:
    virtual ~SheetText() = default;
    // Pixels across the text.
    virtual int Width(std::string_view text, TextRole role) const = 0;
    // From the top of one line to the top of the next.
    virtual int LineHeight(TextRole role) const = 0;
    // Height of a capital letter, which a colour swatch beside the text matches.
    virtual int CapHeight(TextRole role) const = 0;
    // Draws the UTF-8 text with the top of its line at (x, y), clipped to the surface; the
    // background shows between the strokes.
    virtual void Draw(platform::Surface& surface, int x, int y, std::string_view text,
                      platform::Color color, TextRole role) const = 0;
};

// The 5 × 7 bitmap font, magnified 2 for the body and 3 for a title: needs no font file.
const SheetText& TinySheetText();

// Blends color over the pixel at (x, y) by coverage 0 … 255, the same bytes on every machine.
void BlendPixel(platform::Surface& surface, int x, int y, platform::Color color, int coverage);

}  // namespace imaging
