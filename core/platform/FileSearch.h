#pragma once
// The desktop folder search: a folder path followed by a name pattern with '*' and '?', letters
// compared without regard to case. Entries come in the order of their upper-cased names, as NTFS
// returns them, so results are the same on every machine. The folder part is resolved without
// regard to case ("archive" and "Archive" are one folder). The entries "." and ".." are never
// reported. The search takes its snapshot when it is made, so files of its folder may be deleted
// while it is walked. "*.*" matches every name, also one without a dot, as on the platform.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct FoundEntry {
    std::string name;  // file name without folder
    bool isFolder = false;
    std::uint64_t size = 0;
};

class FileSearch {
  public:
    // pattern: folder + '/' + name pattern, e.g. appDir + "archive/*00.bmp".
    explicit FileSearch(const std::string& pattern);

    // FindFirstFile/FindNextFile: false when there is no further entry.
    bool Next(FoundEntry& entry);
    // The folder the search looks in, as resolved on disk, ending in '/'.
    const std::string& Folder() const { return m_folder; }

  private:
    std::string m_folder;
    std::vector<FoundEntry> m_entries;
    std::size_t m_next = 0;
};

// Whether a name matches a pattern of '*' and '?', without regard to case.
bool MatchesPattern(const std::string& name, const std::string& pattern);

}  // namespace platform
