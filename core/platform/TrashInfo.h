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

enum class TrashInfoKind { Whole, CutShort, Other };
// What a .trashinfo's text is to the file that was at absolutePath: its info, whole; the beginning
// of one (a kill cut its writing short); or another file's.
TrashInfoKind TrashInfoFor(const std::string& text, const std::string& absolutePath);

// Whether a .trashinfo's text is the whole info of the file that was at absolutePath.
bool TrashInfoNames(const std::string& text, const std::string& absolutePath);

}  // namespace platform
