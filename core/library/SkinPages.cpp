/*
 * Gathers a skin's pages from its folder into memory and puts them into words. ReadSkinPages
 * filters the folder's listing down to page bitmaps, has each one read together with its text
 * file, sorts the pages and adds the description. A bitmap that does not decode still yields a
 * page, with depth 0 and no pixels, which DescribeSkinPages reports as unreadable.
 */
#include "library/SkinPages.h"

#include <algorithm>

#include "imaging/decoders/BmpHeader.h"
#include "imaging/decoders/BmpReader.h"
#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "skin/SkinFileList.h"
#include "skin/SkinFiles.h"

namespace library {

namespace {

bool IsBitmapName(const std::string& name) {
    return name.size() >= 4 && platform::EqualIgnoringCase(name.substr(name.size() - 4), ".bmp");
}

// The page's own text file, SNN.txt, when the page takes a font colour.
std::optional<platform::Color> FontColorOf(const std::string& folder, const std::string& bitmap) {
    // Cutting four characters relies on the caller having matched ".bmp": "Moon07.bmp" becomes
    // "Moon07.txt".
    const std::string text = bitmap.substr(0, bitmap.size() - 4) + ".txt";
    if (!skin::TakesFontColor(text))
        return std::nullopt;
    const auto prefix = platform::ReadFileStart(folder + text, skin::kFontColorPrefixLength);
    if (!prefix)
        return std::nullopt;
    return skin::ParseFontColor(*prefix);
}

// The size is the lister's, which has already looked at the file.
SkinPage ReadPage(const std::string& folder, const skin::SkinFile& entry, std::size_t skinLength) {
    const std::string& name = entry.name;
    SkinPage page;
    page.number = name.substr(skinLength, 2);
    page.fileName = name;
    page.fileSize = entry.size;
    // Read only as far as the picture goes, so a huge file named like a page costs no more.
    if (const imaging::BmpFileBytes file = imaging::ReadBmpFileBytes(folder + name);
        file.error == imaging::ImageError::None) {
        const imaging::BmpHeaderResult header = imaging::ParseBmpHeader(file.bytes);
        imaging::DecodeResult decoded = imaging::ReadBmp(file.bytes);
        // Depth and pixels are set together, so a header that parses over a picture that does not
        // decode leaves depth at 0.
        if (decoded.ok()) {
            page.depth = header.header.bitCount;
            page.pixels = std::move(decoded.image.pixels);
        }
    }
    page.fontColor = FontColorOf(folder, name);
    // Without a parsed font colour the text file's layout is not read and textLayout keeps its
    // default.
    if (page.fontColor)
        page.textLayout =
            skin::ReadPageTextLayout(folder + name.substr(0, name.size() - 4) + ".txt");
    return page;
}

}  // namespace

SkinPages ReadSkinPages(const std::string& folder, const std::string& skin) {
    SkinPages result;
    result.skin = skin;
    for (const skin::SkinFile& file : skin::ListSkinFiles(folder, skin)) {
        // The exact length leaves two characters between skin name and extension, which ReadPage
        // cuts out as the number: for "Moon", 4 + 6 = 10 fits "Moon07.bmp".
        if (file.Readable() && IsBitmapName(file.name) && file.name.size() == skin.size() + 6)
            result.pages.push_back(ReadPage(folder, file, skin.size()));
    }
    // Numbers compare as text, which suits two digits ("09" before "10"); pages with equal numbers
    // keep the listing's order.
    std::stable_sort(result.pages.begin(), result.pages.end(),
                     [](const SkinPage& a, const SkinPage& b) { return a.number < b.number; });
    // The kind is checked before opening, so anything but a regular file leaves the description
    // empty.
    if (const auto bytes =
            skin::SkinFileKindOf(folder, skin + "99.txt") != skin::SkinFileKind::Regular
                ? std::nullopt
                : platform::ReadFileStart(folder + skin + "99.txt", skin::kDescriptionBytes))
        result.description = skin::DescriptionText(*bytes);
    return result;
}

std::string DescribeSkinPages(const SkinPages& pages) {
    std::string words = pages.skin + ":";
    if (pages.pages.empty())
        return words + " no pages";
    // The first page follows the colon after a space, later ones after a comma.
    const char* separator = " ";
    for (const SkinPage& page : pages.pages) {
        words += separator;
        words += "page " + page.number;
        words += page.depth != 0 ? " at " + std::to_string(page.depth) + " bits" : " unreadable";
        separator = ", ";
    }
    return words;
}

}  // namespace library
