/*
 * Measures how well each page's text colour stands out from its bitmap and words a warning for the
 * pages that fall short. ContrastWarnings pairs a bitmap with its text file, takes the colour and
 * text rectangles from the text and the pixels from the bitmap, and measures one against the
 * other. AddContrastWarnings appends the results to a list of problems found earlier.
 */
#include "library/ContrastWarnings.h"

#include "imaging/TextContrast.h"
#include "imaging/decoders/BmpReader.h"
#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "skin/AppFolders.h"
#include "skin/PageTextLayout.h"
#include "skin/SkinFileList.h"
#include "skin/SkinFiles.h"

namespace library {
namespace {

// The colour and the layout are looked for only in this much of a text file.
constexpr std::size_t kMostTextBytes = 64 * 1024;

bool EndsWithIgnoringCase(const std::string& name, const char* tail) {
    const std::string t(tail);
    return name.size() >= t.size() &&
           platform::EqualIgnoringCase(name.substr(name.size() - t.size()), t);
}

}  // namespace

std::vector<std::string> ContrastWarnings(const std::string& appDir, const std::string& skinName) {
    const std::vector<skin::SkinFile> files =
        skin::FilesOnly(skin::ArchiveSkinFiles(appDir, skinName));
    const std::string archive = platform::ResolvePath(skin::ArchiveFolder(appDir));
    std::vector<std::string> warnings;
    for (const skin::SkinFile& bitmap : files) {
        if (!bitmap.Readable() || skin::IsDesktopOnlyFile(bitmap.name) ||
            !EndsWithIgnoringCase(bitmap.name, ".bmp"))
            continue;
        // The partner is found whatever its case: sky01.bmp goes with SKY01.TXT.
        const std::string stem = bitmap.name.substr(0, bitmap.name.size() - 4);
        const skin::SkinFile* text = nullptr;
        for (const skin::SkinFile& file : files)
            if (file.Readable() && platform::EqualIgnoringCase(file.name, stem + ".txt"))
                text = &file;
        if (!text)
            continue;
        const auto bytes = platform::ReadFileStart(archive + text->name, kMostTextBytes);
        imaging::DecodeResult page = imaging::ReadBmpFile(archive + bitmap.name);
        // A page that cannot be read or decoded gets no contrast warning, since there is nothing
        // to measure.
        if (!bytes || !page.ok())
            continue;
        const platform::Color font = skin::ParseFontColor(*bytes);
        const imaging::ContrastMeasure m = imaging::MeasureTextContrast(
            page.image.pixels, skin::ParsePageTextLayout(*bytes).Rectangles(), font);
        if (m.Readable())
            continue;
        // The share is cut to a whole number, not rounded: 0.897 shows as 89 %, so a page just
        // under the 90 % limit does not appear to reach it.
        warnings.push_back(bitmap.name + ": the font colour " + skin::FormatFontColor(font) +
                           " is hard to read here: " + imaging::FormatContrastRatio(m.worstDecile) +
                           " (4.5 : 1 on " +
                           std::to_string(static_cast<int>(m.readableShare * 100.0)) +
                           " % of the text areas)");
    }
    return warnings;
}

void AddContrastWarnings(const std::string& appDir, const std::string& skinName,
                         std::vector<std::string>& problems, const std::string& prefix) {
    // Tested before the pages are decoded; an empty list stays empty, so ConfirmSkinCheck still
    // asks nothing.
    if (problems.empty())
        return;
    for (const std::string& warning : ContrastWarnings(appDir, skinName))
        problems.push_back(prefix + warning);
}

}  // namespace library
