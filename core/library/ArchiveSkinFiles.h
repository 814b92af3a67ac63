#pragma once
// The files of one archived skin, for the commands that show or delete it.
#include <cstdint>
#include <string>
#include <vector>

namespace library {

struct SkinFile {
    std::string name;
    std::uint64_t size = 0;
    bool outside = false;  // a link out of the archive: not read, size 0
};

// Whether the entry name of folder is a symbolic link that leads out of the folder (or nowhere):
// such a file is not the archive's to read, show or send.
bool LeadsOutOf(const std::string& folder, const std::string& name);

// The archive's files of the skin (name + two characters + extension, the name taken literally),
// in search order; folders left out.
std::vector<SkinFile> ArchiveSkinFiles(const std::string& appDir, const std::string& skin);
// Whether the archive lists the skin, judged on its files from ArchiveSkinFiles: its page 00
// bitmap is there.
bool HasPageZero(const std::string& skin, const std::vector<SkinFile>& files);
// The page numbers of the skin's page bitmaps, in file order.
std::vector<std::string> SkinPageNumbers(const std::string& skin,
                                         const std::vector<SkinFile>& files);

}  // namespace library
