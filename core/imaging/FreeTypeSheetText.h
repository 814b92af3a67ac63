#pragma once
// Labels set in an outline font file through FreeType: grey-scale glyphs blended over the sheet
// with integer arithmetic, so a given font file gives the same bytes on every machine.
#include <memory>
#include <string>

#include "imaging/SheetText.h"

namespace imaging {

// The font file's text, or nothing when FreeType cannot open it as a scalable font.
std::unique_ptr<SheetText> LoadFreeTypeSheetText(const std::string& fontFile);

}  // namespace imaging
