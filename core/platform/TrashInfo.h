#pragma once
// A .trashinfo as the freedesktop.org trash keeps one beside each file in its info/ folder.
#include <filesystem>
#include <string>

namespace platform {

// "[Trash Info]", the file's absolute path (every byte but unreserved ones and '/' as %XX) and
// now on this computer's clock.
std::string TrashInfoText(const std::string& absolutePath);

// A new .trashinfo at info (never over an entry there) for the file that was at absolutePath;
// false, with nothing left, when it cannot be written.
bool WriteTrashInfo(const std::filesystem::path& info, const std::string& absolutePath);

// Whether a .trashinfo's text says its file came from absolutePath.
bool TrashInfoNames(const std::string& text, const std::string& absolutePath);

}  // namespace platform
