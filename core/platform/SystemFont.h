#pragma once
// The file of a plain sans-serif font the system has: DejaVu Sans (or what fontconfig matches for
// it) on Linux, Segoe UI or else Arial from the Windows Fonts folder.
#include <optional>
#include <string>

namespace platform {

// Nothing when the system has no such font file.
std::optional<std::string> FindSansFontFile();

}  // namespace platform
