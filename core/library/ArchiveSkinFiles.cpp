/*
 * Finds the files that make up one archived skin and answers questions about that list.
 * ArchiveSkinFiles reads the folder once; HasPageZero and SkinPageNumbers then work on its result
 * without touching the disk. Neither looks at the outside flag, so a link out of the archive still
 * counts as a page.
 */
#include "library/ArchiveSkinFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/FileSearch.h"
#include "platform/PathResolve.h"
#include "platform/Utf8Path.h"
#include "skin/AppFolders.h"

namespace library {

bool LeadsOutOf(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path = platform::PathFromUtf8(platform::ResolvePath(folder + name));
    if (!fs::is_symlink(fs::symlink_status(path, ec)))
        return false;
    const fs::path target = fs::canonical(path, ec);
    // This call clears ec when it succeeds, so the test below reports a failure of the folder
    // only. A broken link leaves target empty, which differs from base at once and so counts as
    // leading out.
    const fs::path base = fs::canonical(platform::PathFromUtf8(platform::ResolvePath(folder)), ec);
    if (ec)
        return true;
    // Whole path components are compared, so a folder that merely begins with the same letters
    // does not pass as the archive.
    auto [b, t] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return b != base.end();
}

std::vector<SkinFile> ArchiveSkinFiles(const std::string& appDir, const std::string& skin) {
    std::vector<SkinFile> files;
    platform::FileSearch search(skin::ArchiveFolder(appDir) + "*");
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        if (entry.isFolder || !platform::IsSkinFileOf(entry.name, skin))
            continue;
        if (LeadsOutOf(search.Folder(), entry.name))
            files.push_back({entry.name, 0, true});
        else
            files.push_back({entry.name, entry.size});
    }
    return files;
}

bool HasPageZero(const std::string& skin, const std::vector<SkinFile>& files) {
    const std::string pageZero = skin + "00.bmp";
    return std::any_of(files.begin(), files.end(), [&pageZero](const SkinFile& file) {
        return platform::EqualIgnoringCase(file.name, pageZero);
    });
}

std::vector<std::string> SkinPageNumbers(const std::string& skin,
                                         const std::vector<SkinFile>& files) {
    std::vector<std::string> pages;
    for (const SkinFile& file : files) {
        const std::string& name = file.name;
        // Two page characters plus ".bmp" make the 6: for "sky", "sky01.bmp" has 9 characters and
        // yields "01".
        if (name.size() == skin.size() + 6 &&
            platform::EqualIgnoringCase(name.substr(name.size() - 4), ".bmp"))
            pages.push_back(name.substr(skin.size(), 2));
    }
    return pages;
}

}  // namespace library
