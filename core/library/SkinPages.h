#pragma once
// Every page of a skin as its files hold it, for the pages window, the finish page's strip and
// the command line's contact sheet.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "skin/PageTextLayout.h"

namespace library {

struct SkinPage {
    std::string number;           // the two characters after the skin name: "00"
    std::string fileName;         // as spelled on disk
    std::uintmax_t fileSize = 0;  // bytes
    int depth = 0;                // bits per pixel of the file; 0 when it does not read as a BMP
    platform::Surface pixels;     // empty when the file does not read
    // Pages 00 to 29 with a text file: its font-colour prefix.
    std::optional<platform::Color> fontColor;
    // Where that text file places text, for sample text on the page.
    skin::PageTextLayout textLayout;
};

struct SkinPages {
    std::string skin;
    std::vector<SkinPage> pages;  // by page number
    std::string description;      // as the library shows it; empty without S99.txt
};

// The pages of skin in folder (ending in '/'): every S + NN + ".bmp" there, names compared as the
// archive compares them, the skin name taken literally.
SkinPages ReadSkinPages(const std::string& folder, const std::string& skin);

// The pages in words, for a screen reader: "Moon: page 00 at 16 bits, page 99 at 24 bits".
std::string DescribeSkinPages(const SkinPages& pages);

}  // namespace library
