#pragma once
// The checks a skin from outside goes through before anything of it is written, whether it comes
// in a zip (ReadSkinZip) or from the handheld (ReadDeviceSkin): its files' names and what a page
// file must hold.
#include <optional>
#include <string>

#include "library/SkinZip.h"

namespace library {

// Why a file name is no file of one skin (the skin's name, two characters, then .bmp or .txt, a
// name the BE300 and Windows can store), or nothing, with the skin it names in skin.
[[nodiscard]] std::optional<std::string> SkinFileNameProblem(const std::string& name,
                                                             std::string& skin);

// Why the file's bytes are no page file the handheld's menu program can show (a page bitmap of
// 240 × 294 at 16 or 24 bits, a page text file of pages 00 to 29 beginning with a font colour),
// or nothing.
[[nodiscard]] std::optional<std::string> SkinFileContentProblem(const SkinZipFile& file);

// "holds no page 00 bitmap (S00.bmp), so the skin would not be listed".
std::string NoPageZeroReason(const std::string& skin);

}  // namespace library
