/*
 * Judges names purely as text, without asking the disk. SkinNameProblem and FileNameProblem run
 * their checks in a fixed order and return the message of the first one that objects, or nothing;
 * they share the character test and the device-name test. For a skin name the UTF-8 test comes
 * before the length is measured, since the count of UTF-16 units is meaningful for well-formed
 * text.
 */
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
        // Lead bytes F0 to F4 begin a character past U+FFFF, which UTF-16 writes as two units: the
        // four bytes F0 9F 98 80 count 2, the two bytes C3 A9 count 1.
        units += (c >= 0xF0 && c <= 0xF4) ? 2 : 1;
    }
    return units;
}

// Well-formed UTF-8 only: no stray continuation byte, no sequence cut short, no overlong form,
// no surrogate and nothing past U+10FFFF. Anything else would reach the handheld as U+FFFD, and
// two such names would become one there.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // C0 and C1 could begin only overlong forms and F5 upward would pass U+10FFFF, so they get
        // length 0 like a stray continuation byte.
        const std::size_t length = c < 0x80                 ? 1
                                   : c >= 0xC2 && c <= 0xDF ? 2
                                   : c >= 0xE0 && c <= 0xEF ? 3
                                   : c >= 0xF0 && c <= 0xF4 ? 4
                                                            : 0;
        if (length == 0 || i + length > text.size())
            return false;
        char32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Smallest code each length may carry, indexed by length; E0 80 80 decodes to 0, below
        // 0x800, and is refused as overlong.
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool HasForbiddenCharacter(std::string_view name) {
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || kForbidden.find(static_cast<char>(c)) != kForbidden.npos)
            return true;
    }
    return false;
}

bool EqualsAscii(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 32) : text[i];
        if (c != upper[i])
            return false;
    }
    return true;
}

// Whether Windows opens a device instead of a file of that name.
bool IsWindowsDeviceName(std::string_view name) {
    // Without a dot, find gives npos and the whole name is the base; "nul .txt" is cut to "nul "
    // and then to "nul".
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL"})
        if (EqualsAscii(base, device))
            return true;
    if (base.size() < 4 ||
        !(EqualsAscii(base.substr(0, 3), "COM") || EqualsAscii(base.substr(0, 3), "LPT")))
        return false;
    const std::string_view digit = base.substr(3);
    // A superscript digit takes two bytes in UTF-8, so the rest is compared as a string; "COM10"
    // leaves "10" and is no device.
    return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xC2\xB9" ||
           digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace

std::optional<std::string> FileNameProblem(const std::string& name) {
    if (HasForbiddenCharacter(name))
        return "has a character that the BE300 and Windows cannot store in a file name (\\ / : * "
               "? \" < > | or a control character)";
    if (!name.empty() && (name.back() == '.' || name.back() == ' '))
        return "ends in a dot or a space, which Windows cannot store";
    if (IsWindowsDeviceName(name))
        return "is a name that Windows keeps for a device (CON, PRN, AUX, NUL, COM0 to COM9, "
               "LPT0 to LPT9)";
    return std::nullopt;
}

std::optional<std::string> SkinNameProblem(const std::string& name) {
    if (HasForbiddenCharacter(name))
        return "A skin name cannot contain any of the characters \\ / : * ? \" < > | or "
               "control characters. Please enter another name.";
    if (!IsUtf8(name))
        return "A skin name cannot contain bytes that are not text (not valid UTF-8). Please "
               "enter another name.";
    // The folder is 33 units and the suffix 6, so with 259 usable units a name may take 220. In
    // bytes the limit is 249, which 84 three-byte characters (252) exceed although they are just
    // 84 units.
    const std::size_t deviceUnits =
        Utf16Units(kLongestDeviceSkinsFolder) + Utf16Units(name) + kPageSuffix.size();
    if (deviceUnits > kMaxPath - 1 || name.size() + kPageSuffix.size() > kMaxDesktopNameBytes)
        return "The skin name is too long to be stored on the BE300. Please enter a shorter name.";
    // The suffix is added because the finished file name counts: "CON" becomes "CON00.bmp" and
    // passes, "con.a" becomes "con.a00.bmp" and is refused.
    if (IsWindowsDeviceName(name + std::string(kPageSuffix)))
        return "A skin name cannot begin with a name that Windows keeps for a device (CON, PRN, "
               "AUX, NUL, COM0 to COM9, LPT0 to LPT9) followed by a dot. Please enter another "
               "name.";
    return std::nullopt;
}

}  // namespace skin
