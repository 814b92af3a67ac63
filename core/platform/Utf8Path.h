#pragma once
// Our strings are UTF-8 on every system; a std::filesystem::path made straight from a narrow
// string would read it in the system's code page on Windows. Every crossing between the two goes
// through these.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path PathFromUtf8(std::string_view text);
// A name that cannot be told in UTF-8 (an unpaired surrogate on Windows) gets U+FFFD there.
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace platform
