#pragma once
// Paths that reach the same entry as on a file system that ignores letter case: "archive/" and
// "Archive/" name one folder even where the file system tells them apart.
#include <filesystem>
#include <string>

namespace platform {

// Letters compared the way the desktop search compares them: ASCII letters without regard to
// case, every other byte exactly.
bool EqualIgnoringCase(const std::string& a, const std::string& b);
std::string UpperCased(const std::string& text);

// The path as it is spelled on disk: each component is matched to an existing entry of its folder
// without regard to case, an exact match preferred, several inexact ones settled by the search
// order. From the first component that matches nothing on, the rest is kept as given, so a path
// that is about to be created resolves its existing part. "." and ".." are kept as they are.
std::string ResolvePath(const std::string& path);

// A link judged by where it finally leads: true when that is outside folder, or nowhere.
bool LinkLeadsOutOf(const std::filesystem::path& folder, const std::filesystem::path& link);

}  // namespace platform
