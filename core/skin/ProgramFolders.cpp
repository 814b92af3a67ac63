/*
 * Settles where the program keeps its own data and where it reads shared data from, and fills the
 * user's folder on first start. ChooseProgramFolders decides from its arguments and from which
 * folders exist, changing nothing on disk; ProgramFoldersFor feeds it the environment and then has
 * SeedUserFolder create what is missing. Errors while seeding are passed over, so a start goes on
 * without the samples.
 */
#include "skin/ProgramFolders.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/System.h"
#include "platform/Utf8Path.h"
#include "skin/AppFolders.h"

namespace skin {
namespace {

namespace fs = std::filesystem;

// Paths here are UTF-8 strings: a path made straight from one would read it in Windows' code page.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(platform::PathFromUtf8(path), ec);
}

// The folder holding folder (which ends in '/'), ending in '/'; empty at the top.
std::string ParentFolder(const std::string& folder) {
    // The search begins before the closing slash, which would otherwise be the one found:
    // "/opt/app/bin/" gives "/opt/app/".
    const std::size_t cut = folder.find_last_of("/\\", folder.size() >= 2 ? folder.size() - 2 : 0);
    return cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
}

// "/x", or a Windows drive's "C:/x" or "C:\\x".
bool IsAbsolute(const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return true;
    // "C:x" is refused because it depends on the drive's current folder. The cast is needed as
    // isalpha is undefined for negative values, which bytes of UTF-8 can be.
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
           path[1] == ':' && (path[2] == '/' || path[2] == '\\');
}

// An empty folder would become "/", the root, so callers check for empty first.
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string FromEnvironment(const char* name) {
    return platform::EnvironmentVariable(name).value_or("");
}

}  // namespace

ProgramFolders ChooseProgramFolders(const std::string& exeDir, bool exeDirWritable,
                                    const std::string& xdgDataHome, const std::string& home,
                                    const std::string& appData) {
    const std::string shared = ParentFolder(exeDir) + "share/paltrune/";
    // Without a parent, shared would be the relative "share/paltrune/" and be looked up in the
    // current folder, hence the first test.
    const bool installedTree =
        !ParentFolder(exeDir).empty() && IsFolder(shared) && !IsFolder(TemplatesFolder(exeDir));
    if (exeDirWritable && !installedTree)
        return {exeDir, "", false, ""};
    ProgramFolders folders;
    if (installedTree) {
        folders.sharedDir = shared;
    } else if (IsFolder(TemplatesFolder(exeDir)) || IsFolder(ArchiveFolder(exeDir))) {
        folders.sharedDir = exeDir;
        folders.readOnlyPortable = true;
    }
    if (!appData.empty()) {
        folders.appDir = WithSlash(appData) + "Paltrune/";
        folders.inAppData = true;
        return folders;
    }
    std::string data;
    // Relative values count as unset. A home of "/home/u" leads to
    // "/home/u/.local/share/paltrune/".
    if (IsAbsolute(xdgDataHome))
        data = xdgDataHome;
    else if (IsAbsolute(home))
        data = WithSlash(home) + ".local/share";
    if (data.empty()) {
        // With no appDir there is nothing to seed, so sharedDir is emptied too; readOnlyPortable
        // may still be true.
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
    ProgramFolders folders =
        ChooseProgramFolders(exeDir, writable, FromEnvironment("XDG_DATA_HOME"),
                             FromEnvironment("HOME"), platform::UserAppDataFolder().value_or(""));
    // A writable portable folder comes back as exeDir itself and is not seeded.
    if (!folders.appDir.empty() && folders.appDir != exeDir)
        SeedUserFolder(folders);
    return folders;
}

void SeedUserFolder(const ProgramFolders& folders) {
    std::error_code ec;
    const fs::path app = platform::PathFromUtf8(folders.appDir);
    const fs::path archive = app / kArchiveFolderName;
    if (!IsFolder(ArchiveFolder(folders.appDir))) {
        // Filled aside and renamed into place: a start cut short leaves no half-seeded archive.
        const fs::path seeding = app / ".archive-seeding";
        fs::remove_all(seeding, ec);
        fs::create_directories(seeding, ec);
        const fs::path sample = platform::PathFromUtf8(ArchiveFolder(folders.sharedDir));
        if (!folders.sharedDir.empty())
            for (fs::directory_iterator it(sample, ec), end; !ec && it != end; it.increment(ec)) {
                // A separate error code, because the loop stops once ec is set: one file that
                // fails to copy must not end the copying of the rest.
                std::error_code copyError;
                if (it->is_regular_file(copyError))
                    fs::copy_file(it->path(), seeding / it->path().filename(), copyError);
            }
        // Comes after the copying, since an existing archive folder is what makes later starts
        // skip the seeding. Both names lie in app, so this is a plain rename.
        fs::rename(seeding, archive, ec);
        fs::remove_all(seeding, ec);
    }
    fs::create_directories(app / kTemplatesFolderName, ec);
    if (!IsFolder(folders.appDir + "device"))
        fs::create_directories(app / "device" / "nand disk" / "my documents" / "skins", ec);
}

std::string ArchiveLocationNotice(const ProgramFolders& folders) {
    if (folders.inAppData && !folders.appDir.empty())
        return "The skin archive is in " + folders.appDir + std::string(kArchiveFolderName) + "/.";
    // Tests appDir as well, since readOnlyPortable can be set when no folder was found.
    if (!folders.readOnlyPortable || folders.appDir.empty())
        return {};
    return "The skin archive is in " + folders.appDir + std::string(kArchiveFolderName) +
           "/: the program's folder " + folders.sharedDir + " cannot be written.";
}

}  // namespace skin
