#pragma once
// Sample entries drawn where a page text file places text, so a page can be judged with its text
// on it. For previews only: never into a page file.
#include "platform/Surface.h"
#include "skin/PageTextLayout.h"

namespace skin {

// The tiny font's magnification that comes nearest to a font of that point size.
int SampleTextScale(int fontSize);

// In colour: the page's name centred in its title area, menu items down the items area (rows of
// them; in a grid of columns, one at the foot of each cell), program names down the list area (one
// a row height), and "12:34" in the clock area at twice the size; each clipped to its area.
void DrawSampleText(platform::Surface& page, const PageTextLayout& layout, platform::Color color);

}  // namespace skin
