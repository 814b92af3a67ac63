#pragma once
// A skin shared as one zip file: every file of the skin as a plain entry at the top level.
//
// A zip to import comes from outside, so it is read whole into memory and checked before anything
// is written: every entry a plain file (no folder, no "..", no absolute path, no link) named as a
// file of one skin (name + two characters + ".bmp" or ".txt"), page bitmaps 240 × 294 at 16 or
// 24 bits, text files of pages 00 to 29 beginning with a font colour, page 00's bitmap present,
// and at most kMaxSkinZipBytes unpacked, counted as the bytes come, not only from the headers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/ZipLimits.h"

namespace library {

// Why a zip is refused: the entry (or, for the whole zip, its path) and the reason.
struct [[nodiscard]] ZipRefusal {
    std::string entry;
    std::string reason;
};

struct SkinZipFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct SkinZipContent {
    std::string skinName;  // as the first entry spells it
    std::vector<SkinZipFile> files;
};

struct [[nodiscard]] SkinZipRead {
    SkinZipContent content;
    std::optional<ZipRefusal> refusal;  // set: content is empty
};

// Writes every archive file of the skin (the name taken literally) into a zip at zipPath, an
// output as platform/OutputFile.h writes it ("-", a device, a link): a file there is replaced
// only once the zip is complete. A skin of more than kMaxSkinZipBytes is refused.
[[nodiscard]] std::optional<ZipRefusal> ExportSkinZip(const std::string& appDir,
                                                      const std::string& skinName,
                                                      const std::string& zipPath);

// Reads and checks a zip as above; writes nothing.
SkinZipRead ReadSkinZip(const std::string& zipPath);

}  // namespace library
