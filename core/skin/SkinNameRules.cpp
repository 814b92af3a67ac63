#include "skin/SkinNameRules.h"

#include <cstddef>
#include <string_view>

#include "skin/SkinLimits.h"

namespace skin {

namespace {

constexpr std::string_view kForbidden = "\\/:*?\"<>|";
constexpr std::string_view kPageSuffix = "00.bmp";
// The longest file name most desktop file systems take, in bytes.
constexpr std::size_t kMaxDesktopNameBytes = 255;

// UTF-16 units of a UTF-8 text; a byte that begins no valid sequence counts as one unit.
std::size_t Utf16Units(std::string_view text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80)
            continue;  // continuation byte
        units += (c >= 0xF0 && c <= 0xF4) ? 2 : 1;
    }
    return units;
}

}  // namespace

std::optional<std::string> SkinNameProblem(const std::string& name) {
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || kForbidden.find(static_cast<char>(c)) != kForbidden.npos)
            return "A skin name cannot contain any of the characters \\ / : * ? \" < > | or "
                   "control characters. Please enter another name.";
    }
    const std::size_t deviceUnits =
        Utf16Units(kLongestDeviceSkinsFolder) + Utf16Units(name) + kPageSuffix.size();
    if (deviceUnits > kMaxPath - 1 || name.size() + kPageSuffix.size() > kMaxDesktopNameBytes)
        return "The skin name is too long to be stored on the BE300. Please enter a shorter name.";
    return std::nullopt;
}

}  // namespace skin
