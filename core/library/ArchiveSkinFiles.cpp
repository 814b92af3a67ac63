#include "library/ArchiveSkinFiles.h"

#include "platform/FileSearch.h"
#include "platform/PathResolve.h"
#include "skin/AppFolders.h"

namespace library {

std::vector<SkinFile> ArchiveSkinFiles(const std::string& appDir, const std::string& skin) {
    std::vector<SkinFile> files;
    platform::FileSearch search(skin::ArchiveFolder(appDir) + "*");
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        if (!entry.isFolder && platform::IsSkinFileOf(entry.name, skin))
            files.push_back({entry.name, entry.size});
    }
    return files;
}

bool ArchiveHasSkin(const std::string& appDir, const std::string& skin) {
    for (const SkinFile& file : ArchiveSkinFiles(appDir, skin)) {
        if (platform::EqualIgnoringCase(file.name, skin + "00.bmp"))
            return true;
    }
    return false;
}

std::vector<std::string> SkinPageNumbers(const std::string& skin,
                                         const std::vector<SkinFile>& files) {
    std::vector<std::string> pages;
    for (const SkinFile& file : files) {
        const std::string& name = file.name;
        if (name.size() == skin.size() + 6 &&
            platform::EqualIgnoringCase(name.substr(name.size() - 4), ".bmp"))
            pages.push_back(name.substr(skin.size(), 2));
    }
    return pages;
}

}  // namespace library
