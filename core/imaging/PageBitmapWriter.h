#pragma once
// Stores a surface as an uncompressed bitmap file: 16 bits per pixel with colour masks (data at
// offset 66) or 24 bits per pixel (offset 54), rows bottom-up, each padded to 4 bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Surface.h"

namespace imaging {

// Every way writing a page bitmap can fail, with a name for messages.
enum class [[nodiscard]] PageWriteError : std::uint8_t{
    None,
    UnsupportedDepth,  // neither 16 nor 24 bits per pixel
    TooLarge,          // a side over 32,767 pixels
    OutOfMemory,
    FolderMissing,  // the folder of the path is not there or is a file
    NotPermitted,   // the folder refuses a new file
    NameTooLong,
    DiskFull,
    CannotCreate,   // the file could not be created for another reason
    CannotWrite,    // a write or the close failed
    CannotReplace,  // the finished file could not take the path's place (a folder is there)
    LinkToNothing,  // an output named by a symbolic link to no file (platform/OutputFile.h)
};

std::string_view PageWriteErrorName(PageWriteError error);

// None when the file was written completely. On failure no partial file is left at path.
[[nodiscard]] PageWriteError WritePageBitmap(const std::string& path,
                                             const platform::Surface& surface, int depth);

// As WritePageBitmap, to an output the user named: "-", a device, a FIFO or a link are written as
// platform/OutputFile.h says.
[[nodiscard]] PageWriteError WritePageBitmapOutput(const std::string& path,
                                                   const platform::Surface& surface, int depth);

// The bytes WritePageBitmap stores; empty, with error set when given, for a depth other than 16 or
// 24, a side over 32,767 pixels or no memory.
std::vector<std::uint8_t> EncodePageBitmap(const platform::Surface& surface, int depth,
                                           PageWriteError* error = nullptr);

// What a page file of that depth holds for a colour, read back as a bitmap reader expands it:
// at 16 bits each channel keeps its top five bits (dropped, never rounded, as the writer drops
// them) and is widened to eight again by v × 255 / 31, rounded; at 24 bits the colour itself.
platform::Color StoredColor(platform::Color color, int depth);

// Every pixel of source as StoredColor gives it, into target (resized to the source's size).
void StoreAtDepth(const platform::Surface& source, int depth, platform::Surface& target);

}  // namespace imaging
