/*
 * Decides where the program keeps its data by probing the disk and two environment variables, then
 * makes sure that place exists. ProgramFoldersFor feeds the environment to ChooseProgramFolders,
 * which only looks and creates nothing, and calls SeedUserFolder when the answer is not the
 * program's own folder. File errors do not throw here: a folder that cannot be examined counts as
 * missing, and seeding reports nothing.
 */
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

// An empty folder becomes "/", so an empty home leads to "/.local/share".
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

ProgramFolders ChooseProgramFolders(const std::string& exeDir, const std::string& xdgDataHome,
                                    const std::string& home) {
    // The first parent_path only drops the closing '/' of exeDir: "/usr/bin/" becomes "/usr/bin",
    // then "/usr", giving "/usr/share/paltrune".
    const fs::path shared = fs::path(exeDir).parent_path().parent_path() / "share" / "paltrune";
    const bool installedTree =
        IsFolder(shared) && !IsFolder(fs::path(exeDir) / kTemplatesFolderName);
    if (platform::FolderIsWritable(platform::PathFromUtf8(exeDir)) && !installedTree)
        return {exeDir, ""};
    const std::string data = !xdgDataHome.empty() && xdgDataHome.front() == '/'
                                 ? xdgDataHome
                                 : WithSlash(home) + ".local/share";
    return {WithSlash(data) + "paltrune/", IsFolder(shared) ? WithSlash(shared.string()) : ""};
}

ProgramFolders ProgramFoldersFor(const std::string& exeDir) {
    ProgramFolders folders =
        ChooseProgramFolders(exeDir, FromEnvironment("XDG_DATA_HOME"), FromEnvironment("HOME"));
    if (folders.appDir != exeDir)
        SeedUserFolder(folders);
    return folders;
}

void SeedUserFolder(const ProgramFolders& folders) {
    std::error_code ec;
    const fs::path app(folders.appDir);
    const fs::path archive = app / kArchiveFolderName;
    // create_directories is true only when it made the folder, so the sample is copied just on the
    // run that creates archive/.
    if (!IsFolder(archive) && fs::create_directories(archive, ec) && !folders.sharedDir.empty()) {
        const fs::path sample = fs::path(folders.sharedDir) / kArchiveFolderName;
        for (fs::directory_iterator it(sample, ec), end; !ec && it != end; it.increment(ec)) {
            // Each copy has its own error code because the loop stops on ec; one unreadable file
            // must not keep the others from being copied.
            std::error_code copyError;
            if (it->is_regular_file(copyError))
                fs::copy_file(it->path(), archive / it->path().filename(), copyError);
        }
    }
    fs::create_directories(app / kTemplatesFolderName, ec);
    // Only the top folder is tested, so an existing device/ is not refilled when its inner folders
    // are gone.
    if (!IsFolder(app / "device"))
        fs::create_directories(app / "device" / "nand disk" / "my documents" / "skins", ec);
}

}  // namespace skin
