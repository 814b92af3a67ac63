/*
 * Finds the files of one skin by name, whether they come from a desktop folder, the handheld's
 * search or a list of names already read. Each lister puts its names through IsSkinFileOf and
 * gives back SkinFile entries, which FilesOnly, HasPageZero and SkinPageNumbers then narrow down.
 * Those last two rely on being handed a list made for the same skin.
 */
#include "skin/SkinFileList.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "device/FindData.h"
#include "device/Utf16.h"
#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "platform/PathResolve.h"
#include "platform/Utf8Path.h"
#include "platform/WindowsNames.h"
#include "skin/AppFolders.h"

namespace skin {

namespace {

namespace fs = std::filesystem;

SkinFileKind KindOf(const std::string& resolvedFolder, const std::string& name,
                    std::uint64_t* size) {
    std::error_code ec;
    const fs::path path = platform::PathFromUtf8(resolvedFolder + name);
    // Links leading out are sorted out before the entry's own kind is asked for, and size is left
    // untouched for them. If the status cannot be read, the entry counts as no link and the switch
    // below decides.
    if (fs::is_symlink(fs::symlink_status(path, ec)) &&
        platform::LinkLeadsOutOf(platform::PathFromUtf8(resolvedFolder), path))
        return SkinFileKind::LinkOut;
    switch (platform::KindOf(resolvedFolder + name, size)) {
        case platform::FileKind::Regular:
            return SkinFileKind::Regular;
        case platform::FileKind::Folder:
            return SkinFileKind::Folder;
        case platform::FileKind::Other:
            return SkinFileKind::Special;
        case platform::FileKind::Missing:
            break;
    }
    // Gone since the folder was read: nothing there to open.
    return SkinFileKind::LinkOut;
}

// An empty folder stays empty; adding a slash would turn it into the root.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

bool IsSkinFileOf(std::string_view fileName, std::string_view skinName) {
    const std::size_t s = skinName.size();
    // The length test comes first so that the index is in range. For "Sky", "Sky00.bmp" has its
    // dot at 5, which is 3 + 2; an empty extension passes too.
    if (fileName.size() < s + 3 || fileName[s + 2] != '.')
        return false;
    // Needed because a longer skin name can have a dot in the right place: "Sky 2.000.bmp" has one
    // at 5, as a file of "Sky" would, but the rest, "000.bmp", holds another.
    if (fileName.substr(s + 3).find('.') != std::string_view::npos)
        return false;
    return platform::SameNameIgnoringCase(fileName.substr(0, s), skinName);
}

// The skin's name would be what precedes the last dot less two characters, so the dot must be at 2
// or later. "00.bmp" counts, as the file of a skin with an empty name; ".part" does not.
bool BelongsToSomeSkin(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot != std::string_view::npos && dot >= 2;
}

// Resolves the folder first, since KindOf joins folder and name as they are and expects the slash
// in place.
SkinFileKind SkinFileKindOf(const std::string& folder, const std::string& name) {
    return KindOf(WithSlash(platform::ResolvePath(folder)), name, nullptr);
}

std::vector<SkinFile> ListSkinFiles(const std::string& folder, const std::string& skin) {
    // The whole folder is searched and the name compared literally: a pattern built from the
    // name would let '*' or '?' in it reach other skins.
    platform::FileSearch search(WithSlash(folder) + "*");
    std::vector<SkinFile> files;
    for (platform::FoundEntry entry; search.Next(entry);) {
        if (!IsSkinFileOf(entry.name, skin))
            continue;
        SkinFile file;
        // Must come before the name is moved out of entry on the next line.
        file.kind = KindOf(search.Folder(), entry.name, &file.size);
        file.name = std::move(entry.name);
        files.push_back(std::move(file));
    }
    return files;
}

std::vector<SkinFile> ArchiveSkinFiles(const std::string& appDir, const std::string& skin) {
    return ListSkinFiles(ArchiveFolder(appDir), skin);
}

std::vector<SkinFile> DeviceSkinFiles(device::DeviceLink& link, const std::string& folder,
                                      const std::string& skin) {
    std::vector<SkinFile> files;
    // A separator in the name would make the pattern search some other folder, so such a skin has
    // no files.
    if (skin.find_first_of("/\\") != std::string::npos)
        return files;
    // The handheld's search reads wildcards in the name and may match more than the rule; the
    // rule then keeps only the skin's own files.
    const std::optional<std::u16string> pattern = device::ToDevicePath(folder + skin + "??.*");
    if (!pattern)
        return files;
    device::FindData data;
    const device::WilHandle search = link.WilFindFirstFile(pattern->c_str(), &data);
    if (search != device::kInvalidHandle) {
        do {
            std::string name = device::Utf16ToUtf8(device::FindDataName(data));
            // In a do-while, continue goes to the condition, so the next entry is still fetched.
            if (!IsSkinFileOf(name, skin) || name.find_first_of("/\\") != std::string::npos)
                continue;
            SkinFile file;
            file.name = std::move(name);
            const std::uint32_t attributes = device::FindDataAttributes(data);
            // The first attribute that fits decides, so a folder that is also a link counts as a
            // folder. Only a regular file gets a size.
            if ((attributes & device::kAttributeDirectory) != 0)
                file.kind = SkinFileKind::Folder;
            else if ((attributes & device::kAttributeReparsePoint) != 0)
                file.kind = SkinFileKind::LinkOut;
            else if ((attributes & device::kAttributeDevice) != 0)
                file.kind = SkinFileKind::Special;
            else
                file.size = device::FindDataSize(data);
            files.push_back(std::move(file));
        } while (link.WilFindNextFile(search, &data) != 0);
    }
    // The link accepts -1 here as well.
    link.WilFindClose(search);
    return files;
}

std::vector<SkinFile> SkinFilesAmong(const std::vector<std::string>& names,
                                     const std::string& skin) {
    std::vector<SkinFile> files;
    if (skin.find_first_of("/\\") != std::string::npos)
        return files;
    for (const std::string& name : names)
        if (IsSkinFileOf(name, skin) && name.find_first_of("/\\") == std::string::npos)
            files.push_back({name, 0, SkinFileKind::Regular});
    // The names come in the caller's order; sorting gives the order a search would list them in.
    std::sort(files.begin(), files.end(), [](const SkinFile& a, const SkinFile& b) {
        return platform::PrecedesInSearchOrder(std::string_view(a.name), std::string_view(b.name));
    });
    return files;
}

// Works on its own copy and keeps the order. Links out and special files stay, as they can be
// renamed or deleted.
std::vector<SkinFile> FilesOnly(std::vector<SkinFile> entries) {
    std::erase_if(entries, [](const SkinFile& file) { return !file.IsFile(); });
    return entries;
}

// A link out or a special file named like page 00 counts as well, so true does not mean the page
// can be read.
bool HasPageZero(const std::string& skin, const std::vector<SkinFile>& files) {
    const std::string pageZero = skin + "00.bmp";
    return std::any_of(files.begin(), files.end(), [&pageZero](const SkinFile& file) {
        return file.IsFile() && platform::EqualIgnoringCase(file.name, pageZero);
    });
}

std::vector<std::string> SkinPageNumbers(const std::string& skin,
                                         const std::vector<SkinFile>& files) {
    std::vector<std::string> pages;
    for (const SkinFile& file : files) {
        const std::string& name = file.name;
        // Six more characters than the skin's name are the two of the page and ".bmp": "Sky07.bmp"
        // gives "07". Checking the length first also keeps both substr calls in range. The two
        // characters are not checked to be digits.
        if (file.IsFile() && name.size() == skin.size() + 6 &&
            platform::EqualIgnoringCase(name.substr(name.size() - 4), ".bmp"))
            pages.push_back(name.substr(skin.size(), 2));
    }
    return pages;
}

}  // namespace skin
