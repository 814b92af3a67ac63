/*
 * Turns the kernel's mount table into MountedVolume records: the text is read whole, cut into
 * lines and then fields, and the escapes are undone last. The fields are views into the text, so
 * the records copy what they keep.
 */
#include "device/MountInfo.h"

#include <fstream>
#include <iterator>

namespace device {
namespace {

// The kernel writes blank, tab, newline and backslash in paths as \ and three octal digits.
std::string Unescape(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](std::size_t at) { return field[at] >= '0' && field[at] <= '7'; };
        // "\040" becomes 0*64 + 4*8 + 0 = 32, a blank. A backslash without three octal digits
        // after it is kept as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) &&
            octal(i + 3)) {
            text.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                             (field[i + 3] - '0')));
            i += 3;
        } else {
            text.push_back(field[i]);
        }
    }
    return text;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = line.find(' ', at);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        if (stop > at)
            fields.push_back(line.substr(at, stop - at));
        at = stop + 1;
    }
    return fields;
}

}  // namespace

std::vector<MountedVolume> ParseMountInfo(std::string_view text) {
    // id parent major:minor root mount-point options [optional fields...] - type source options
    std::vector<MountedVolume> volumes;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        const std::vector<std::string_view> fields = Fields(text.substr(at, stop - at));
        at = stop + 1;
        // Six fixed fields come first, then any number of optional ones, so the search starts at
        // index 6 and a "-" among the fixed fields is not mistaken for the separator.
        std::size_t separator = 6;
        while (separator < fields.size() && fields[separator] != "-")
            ++separator;
        // Type and source must both follow the separator: with it at index 7 they are fields 8 and
        // 9.
        if (fields.size() < 6 || separator + 2 >= fields.size())
            continue;
        // Unescaped only after splitting, or a blank in a mount point would break it in two.
        volumes.push_back({std::string(fields[2]), Unescape(fields[4]),
                           Unescape(fields[separator + 1]), Unescape(fields[separator + 2])});
    }
    return volumes;
}

std::vector<MountedVolume> ReadMountInfo() {
    std::ifstream in("/proc/self/mountinfo");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseMountInfo(text);
}

}  // namespace device
