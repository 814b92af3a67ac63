#include "library/PlaceSkinFiles.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "platform/System.h"
#include "platform/Utf8Path.h"
#include "skin/AppFolders.h"
#include "skin/SkinFileList.h"

namespace library {
namespace {

namespace fs = std::filesystem;

// A folder of our own inside the archive; its name is no skin file, so no listing shows it.
std::optional<std::string> MakeWorkFolder(const std::string& archive) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".placing-%08x", static_cast<unsigned>(random()));
        const std::string folder = archive + name + "/";
        if (platform::CreateFolder(folder.substr(0, folder.size() - 1)) == platform::FileResult::Ok)
            return folder;
    }
    return std::nullopt;
}

bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = platform::OpenFile(platform::PathFromUtf8(path), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return (std::fclose(file) == 0) && written;
}

// How a MoveAll ended: every file moved; a file refused and those moved before it back; or a file
// refused and some of those moved not back, so both folders hold part of the set.
enum class MoveAllResult { Moved, Undone, Split };

// Moves the named files from one folder to another; on a failure moves back those it moved.
MoveAllResult MoveAll(const std::vector<std::string>& names, const std::string& from,
                      const std::string& to) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (platform::MoveFileNoReplace(from + names[i], to + names[i]) == platform::FileResult::Ok)
            continue;
        bool allBack = true;
        while (i-- > 0)
            allBack = platform::MoveFileNoReplace(to + names[i], from + names[i]) ==
                          platform::FileResult::Ok &&
                      allBack;
        return allBack ? MoveAllResult::Undone : MoveAllResult::Split;
    }
    return MoveAllResult::Moved;
}

void RemoveFolder(const std::string& folder) {
    std::error_code ec;
    fs::remove_all(platform::PathFromUtf8(folder), ec);
}

}  // namespace

std::optional<std::string> PlaceSkinFiles(const std::string& appDir, const std::string& skinName,
                                          const std::vector<SkinZipFile>& files) {
    const std::string archive = platform::ResolvePath(skin::ArchiveFolder(appDir));
    if (!platform::IsFolder(archive.substr(0, archive.size() - 1)))
        return "there is no archive folder at " + archive;
    const auto work = MakeWorkFolder(archive);
    if (!work)
        return "cannot make a working folder in " + archive;
    const std::string incoming = *work, outgoing = *work + "old/";
    std::vector<std::string> newNames;
    for (const SkinZipFile& file : files) {
        if (!WriteWhole(incoming + file.name, file.bytes)) {
            RemoveFolder(*work);
            return "cannot write " + file.name + " in " + archive;
        }
        newNames.push_back(file.name);
    }
    std::vector<std::string> oldNames;
    for (const skin::SkinFile& old : skin::FilesOnly(skin::ArchiveSkinFiles(appDir, skinName)))
        oldNames.push_back(old.name);
    const MoveAllResult aside =
        platform::CreateFolder(outgoing.substr(0, outgoing.size() - 1)) == platform::FileResult::Ok
            ? MoveAll(oldNames, archive, outgoing)
            : MoveAllResult::Undone;
    // Never delete old files unless they are back where they were.
    if (aside == MoveAllResult::Split)
        return "cannot move the archive's files of " + skinName +
               " aside; some of them are kept in " + outgoing;
    if (aside == MoveAllResult::Undone) {
        RemoveFolder(*work);
        return "cannot move the archive's files of " + skinName + " aside";
    }
    if (const MoveAllResult placed = MoveAll(newNames, incoming, archive);
        placed != MoveAllResult::Moved) {
        if (placed == MoveAllResult::Split ||
            MoveAll(oldNames, outgoing, archive) != MoveAllResult::Moved)
            return "cannot move the new files into " + archive + "; the old ones are kept in " +
                   outgoing;
        RemoveFolder(*work);
        return "cannot move the new files into " + archive;
    }
    RemoveFolder(*work);
    return std::nullopt;
}

}  // namespace library
