#pragma once
// The pages of a skin side by side on one white sheet, labelled in the given text (the tiny font
// unless another is given): the pages window
// and the command line's contact sheet show it at full size with every detail, the finish page
// shows a strip of it at half size with the page numbers alone.
#include "imaging/SheetText.h"
#include "library/SkinPages.h"
#include "platform/Surface.h"

namespace library {

struct SheetLayout {
    bool half = false;        // pages stretched to half their size (halftone)
    bool details = true;      // depth, file size and font colour under each page number
    bool heading = true;      // the skin's name and its description above the pages
    bool vertical = false;    // one page under the other instead of side by side
    bool sampleText = false;  // sample entries in the font colour where the text file places text
    const imaging::SheetText* text = nullptr;  // the labels' font; null: the tiny bitmap font
};

// Each page gets a cell: the page (a grey box when its file did not read) framed in grey, then
// "Page NN" and, with details, "16 bits per pixel", "141,186 bytes" and for pages 00 to 29 a
// swatch of the font colour with its R,G,B. An empty skin gives the heading alone.
platform::Surface RenderPagesSheet(const SkinPages& skin, const SheetLayout& layout = {});

// Text for a byte count with thousands separators: 141186 gives "141,186".
std::string GroupedNumber(std::uintmax_t value);

}  // namespace library
