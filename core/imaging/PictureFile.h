#pragma once
// Reading a picture file from disk without trusting it: only a regular file is opened (a pipe or
// a device would block or never end), its size is capped, and its first bytes must name a picture
// format before the rest is read.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imaging/ImageError.h"
#include "imaging/PictureLimits.h"

namespace imaging {

// Whether the first bytes of a file (up to 16) may begin a picture of the kind wanted.
using FirstBytesCheck = bool (*)(std::span<const std::uint8_t> head);
bool BeginsAnyPicture(std::span<const std::uint8_t> head);  // any format of PictureDecoder.h
bool BeginsBitmap(std::span<const std::uint8_t> head);      // "BM", or "BA" (an OS/2 array)

// The whole file into bytes, or the reason it was refused: FileOpen, NotAFile, Empty,
// FileTooLarge (over kMaxPictureFileBytes), UnknownFormat (told from the first bytes alone),
// OutOfMemory.
ImageError ReadPictureFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                           FirstBytesCheck check = BeginsAnyPicture);

}  // namespace imaging
