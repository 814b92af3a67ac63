#pragma once
// A 5 × 7 pixel font (with descenders) of our own for labels drawn into surfaces without a window
// system: printable ASCII, every other character as '?', one UTF-8 character at a time.
#include <string_view>

#include "platform/Surface.h"

namespace imaging {

// A glyph cell at magnification 1: 5 × 7 pixels above the baseline, 2 rows of descenders below
// it (g, j, p, q, y, _), and one column of space after it.
inline constexpr int kTinyGlyphWidth = 5;
inline constexpr int kTinyGlyphHeight = 7;
inline constexpr int kTinyDescent = 2;
inline constexpr int kTinyAdvance = 6;

// Pixels across text at magnification scale (1, 2 …).
int TinyTextWidth(std::string_view text, int scale = 1);

// Draws text with the top-left of its first cell at (x, y), clipped to the surface; the
// background is left as it was. Returns the x just past the text.
int DrawTinyText(platform::Surface& surface, int x, int y, std::string_view text,
                 platform::Color color, int scale = 1);

}  // namespace imaging
