#pragma once
// The naming rules of a skin's files and the two small text conventions stored inside them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileOps.h"
#include "platform/Surface.h"

namespace skin {

// Length of the font-colour prefix "RRR,GGG,BBB" at the start of a page text file.
inline constexpr std::size_t kFontColorPrefixLength = 11;
// How much of a description file is read.
inline constexpr std::size_t kDescriptionBytes = 260;

// The skin a page-00 picture names: the file name without its last six characters ("00.bmp").
// A name of six characters or fewer gives the empty skin name.
std::string SkinNameFromPageFile(const std::string& fileName);

// Page numbers beginning with '9' stay on the desktop: the 6th character from the end is '9'.
// A name shorter than six characters has no such character and is not desktop-only.
bool IsDesktopOnlyFile(const std::string& fileName);

// Whether a staged text file takes the font colour: its 6th character from the end (its first
// character when the name is shorter) is below '3', compared as a signed 8-bit value, so a byte
// above 127 counts as below.
bool TakesFontColor(const std::string& fileName);

// "%3.3d,%3.3d,%3.3d" of red, green and blue: exactly eleven characters.
std::string FormatFontColor(platform::Color color);
// Reads the fields at 0-2, 4-6 and 8-10: blanks skipped, digits up to the first non-digit, low 8
// bits kept. A field missing from a short prefix (or holding no digit) reads as 0.
platform::Color ParseFontColor(std::span<const std::uint8_t> prefix);
// Overwrites the first eleven bytes of an existing file in place; the rest stays as it was.
platform::FileResult WriteFontColor(const std::string& path, platform::Color color);

// The shown part of a description: of the first 260 bytes, those before the first zero byte,
// cut before the last '*' among them when there is one.
std::string DescriptionText(std::span<const std::uint8_t> bytes);

// The longest description a file can carry: the 260 bytes read less the closing '*'.
inline constexpr std::size_t kDescriptionTextMax = kDescriptionBytes - 1;

// Text as a description can hold it: up to its first zero byte (where reading stops), at most
// 259 bytes, cut back to the start of a UTF-8 character so no character is left in halves.
std::string FitDescription(std::string_view text);

// The bytes of a description file showing text: FitDescription of it closed by the '*' that the
// reading rule cuts at, so a '*' of the user's own shows as typed.
std::vector<std::uint8_t> DescriptionFileBytes(std::string_view text);

}  // namespace skin
