#pragma once
// Writing a file the user named as a command's output. "-" is standard output. A regular file
// (or a new name) is written whole through ReplaceFileContents. A device or a FIFO is written
// into as a shell's redirection would, never renamed over. A symbolic link is written through:
// the file it names is replaced whole and the link stays; a link to nothing is refused, since
// following it would create a file where the link, not the user, points.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ReplaceFile.h"

namespace platform {

inline constexpr std::string_view kStandardOutputName = "-";

inline bool IsStandardOutput(std::string_view path) {
    return path == kStandardOutputName;
}

[[nodiscard]] ReplaceOutcome WriteOutputFile(const std::string& path,
                                             std::span<const std::uint8_t> bytes);

}  // namespace platform
