/*
 * Reads meaning out of skin file names by counting from their end, and converts the font colour
 * and the description between memory and their stored bytes. The name functions rely on a
 * two-digit page number and a three-letter extension, and look at no file. Each text convention
 * has a writing and a reading side that must change together: FormatFontColor with ParseFontColor,
 * DescriptionFileBytes with DescriptionText.
 */
#include "skin/SkinFiles.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace skin {

namespace {

constexpr std::size_t kPageSuffixLength = 6;  // "NN.ext" of a three-letter extension

// Looks at no more than three characters, so a field cannot run into the next one. " 7," gives 7,
// and "300" gives 300 & 0xFF = 44. With start past the end of the prefix neither loop runs and the
// result is 0.
unsigned ParseField(std::span<const std::uint8_t> prefix, std::size_t start) {
    const std::size_t end = std::min(prefix.size(), start + 3);
    std::size_t i = start;
    while (i < end && (prefix[i] == ' ' || (prefix[i] >= '\t' && prefix[i] <= '\r')))
        ++i;
    unsigned value = 0;
    for (; i < end && prefix[i] >= '0' && prefix[i] <= '9'; ++i)
        value = value * 10 + (prefix[i] - '0');
    return value & 0xFFu;
}

}  // namespace

std::string SkinNameFromPageFile(const std::string& fileName) {
    return fileName.size() > kPageSuffixLength
               ? fileName.substr(0, fileName.size() - kPageSuffixLength)
               : std::string();
}

// In "myskin95.txt", twelve characters long, index 12 - 6 = 6 holds the '9'.
bool IsDesktopOnlyFile(const std::string& fileName) {
    return fileName.size() >= kPageSuffixLength &&
           fileName[fileName.size() - kPageSuffixLength] == '9';
}

bool TakesFontColor(const std::string& fileName) {
    if (fileName.empty())
        return false;
    const char c = fileName.size() >= kPageSuffixLength
                       ? fileName[fileName.size() - kPageSuffixLength]
                       : fileName.front();
    // The signed cast gives the same answer whether plain char is signed or not. Pages 00 to 29
    // pass, while page 99, the description, does not.
    return static_cast<signed char>(c) < '3';
}

std::string FormatFontColor(platform::Color color) {
    char text[16];
    // The precision pads with zeros, which keeps the fields at the offsets ParseFontColor reads:
    // 5, 40, 255 becomes "005,040,255".
    std::snprintf(text, sizeof text, "%3.3d,%3.3d,%3.3d", static_cast<int>(platform::RedOf(color)),
                  static_cast<int>(platform::GreenOf(color)),
                  static_cast<int>(platform::BlueOf(color)));
    return std::string(text, kFontColorPrefixLength);
}

platform::Color ParseFontColor(std::span<const std::uint8_t> prefix) {
    return platform::Rgb(ParseField(prefix, 0), ParseField(prefix, 4), ParseField(prefix, 8));
}

platform::FileResult WriteFontColor(const std::string& path, platform::Color color) {
    const std::string text = FormatFontColor(color);
    return platform::OverwriteFileStart(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string DescriptionText(std::span<const std::uint8_t> bytes) {
    std::span<const std::uint8_t> read = bytes.first(std::min(bytes.size(), kDescriptionBytes));
    auto zero = std::find(read.begin(), read.end(), std::uint8_t{0});
    std::string text(read.begin(), zero);
    // The last '*' is the closing one, so earlier ones survive: "a*b*" shows as "a*b".
    const std::size_t star = text.rfind('*');
    if (star != std::string::npos)
        text.resize(star);
    return text;
}

std::string FitDescription(std::string_view text) {
    std::size_t end = std::min(text.find('\0'), text.size());
    if (end > kDescriptionTextMax) {
        // text[end] is readable here because the text is longer than the limit. If a two-byte
        // character sits at 258 and 259, the byte at 259 is a continuation byte, so end steps back
        // to 258 and the whole character is dropped.
        end = kDescriptionTextMax;
        // A continuation byte (10xxxxxx) at the cut belongs to the character before it.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u)
            --end;
    }
    return std::string(text.substr(0, end));
}

std::vector<std::uint8_t> DescriptionFileBytes(std::string_view text) {
    const std::string fitted = FitDescription(text);
    std::vector<std::uint8_t> bytes(fitted.begin(), fitted.end());
    // At most 259 bytes precede it, so the '*' always falls within the 260 bytes that
    // DescriptionText reads.
    bytes.push_back('*');
    return bytes;
}

}  // namespace skin
