#include "skin/ProgramFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/System.h"
#include "platform/Utf8Path.h"
#include "skin/AppFolders.h"

namespace skin {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

ProgramFolders ChooseProgramFolders(const std::string& exeDir, bool exeDirWritable,
                                    const std::string& xdgDataHome, const std::string& home) {
    const fs::path shared = fs::path(exeDir).parent_path().parent_path() / "share" / "paltrune";
    const bool installedTree =
        IsFolder(shared) && !IsFolder(fs::path(exeDir) / kTemplatesFolderName);
    if (exeDirWritable && !installedTree)
        return {exeDir, "", false, ""};
    ProgramFolders folders;
    if (installedTree) {
        folders.sharedDir = WithSlash(shared.string());
    } else if (IsFolder(fs::path(exeDir) / kTemplatesFolderName) ||
               IsFolder(fs::path(exeDir) / kArchiveFolderName)) {
        folders.sharedDir = exeDir;
        folders.readOnlyPortable = true;
    }
    std::string data;
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
        data = xdgDataHome;
    else if (!home.empty() && home.front() == '/')
        data = WithSlash(home) + ".local/share";
    if (data.empty()) {
        folders.sharedDir.clear();
        folders.problem =
            "there is no folder for the skin archive: neither XDG_DATA_HOME nor HOME names a "
            "folder";
        return folders;
    }
    folders.appDir = WithSlash(data) + "paltrune/";
    return folders;
}

ProgramFolders ProgramFoldersFor(const std::string& exeDir) {
    const bool writable = platform::FolderIsWritable(platform::PathFromUtf8(exeDir));
    ProgramFolders folders = ChooseProgramFolders(
        exeDir, writable, FromEnvironment("XDG_DATA_HOME"), FromEnvironment("HOME"));
    if (!folders.appDir.empty() && folders.appDir != exeDir)
        SeedUserFolder(folders);
    return folders;
}

void SeedUserFolder(const ProgramFolders& folders) {
    std::error_code ec;
    const fs::path app(folders.appDir);
    const fs::path archive = app / kArchiveFolderName;
    if (!IsFolder(archive)) {
        // Filled aside and renamed into place: a start cut short leaves no half-seeded archive.
        const fs::path seeding = app / ".archive-seeding";
        fs::remove_all(seeding, ec);
        fs::create_directories(seeding, ec);
        const fs::path sample = fs::path(folders.sharedDir) / kArchiveFolderName;
        if (!folders.sharedDir.empty())
            for (fs::directory_iterator it(sample, ec), end; !ec && it != end; it.increment(ec)) {
                std::error_code copyError;
                if (it->is_regular_file(copyError))
                    fs::copy_file(it->path(), seeding / it->path().filename(), copyError);
            }
        fs::rename(seeding, archive, ec);
        fs::remove_all(seeding, ec);
    }
    fs::create_directories(app / kTemplatesFolderName, ec);
    if (!IsFolder(app / "device"))
        fs::create_directories(app / "device" / "nand disk" / "my documents" / "skins", ec);
}

std::string ArchiveLocationNotice(const ProgramFolders& folders) {
    if (!folders.readOnlyPortable || folders.appDir.empty())
        return {};
    return "The skin archive is in " + folders.appDir + std::string(kArchiveFolderName) +
           "/: the program's folder " + folders.sharedDir + " cannot be written.";
}

}  // namespace skin
