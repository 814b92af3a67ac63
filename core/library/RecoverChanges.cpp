/*
 * Cleans up after a command that was killed midway and tells in lines of text what was done.
 * RecoverArchive works on the app folder: first the unfinished temporary files, then, under the
 * archive's lock, the interrupted transaction, the trash move, the older leftovers and the staging
 * folder. RecoverDevice takes the handheld's two skins folders under its lock, or leaves the work
 * to the cable journal when the link cannot rename. RecoverDeviceFolder runs it on a local folder
 * that stands in for the handheld.
 */
#include "library/RecoverChanges.h"

#include <filesystem>
#include <system_error>

#include "library/CableJournal.h"
#include "library/DeviceSkins.h"
#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "platform/ReplaceFile.h"
#include "platform/System.h"
#include "platform/TrashJournal.h"
#include "platform/Utf8Path.h"
#include "skin/AppFolders.h"
#include "skin/ArchiveLock.h"
#include "skin/FolderFiles.h"
#include "skin/SkinFileList.h"
#include "skin/SkinTransaction.h"

namespace library {
namespace {

namespace fs = std::filesystem;
using platform::FileResult;

// False when the name is nothing but the tail, so cutting the tail off never leaves an empty name.
bool EndsWith(const std::string& name, const std::string& tail) {
    return name.size() > tail.size() &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

void Add(std::vector<std::string>& lines, std::string line) {
    if (!line.empty())
        lines.push_back(std::move(line));
}

// Names earlier versions set aside or half-moved: an old file "X.replaced" goes back to X when X
// is missing, else it goes; a ".moving" copy goes.
std::size_t ClearOlderLeftovers(skin::FolderFiles& files) {
    std::size_t cleared = 0;
    for (const std::string& name : files.Names()) {
        if (EndsWith(name, ".replaced")) {
            // 9 is the length of ".replaced": "Moss00.bmp.replaced" has 19 characters and leaves
            // "Moss00.bmp".
            const std::string original = name.substr(0, name.size() - 9);
            if (!files.Exists(original) && files.Rename(name, original) == FileResult::Ok)
                ++cleared;
            else if (files.Remove(name) == FileResult::Ok)
                ++cleared;
        } else if (EndsWith(name, ".moving") && files.Remove(name) == FileResult::Ok) {
            ++cleared;
        }
    }
    return cleared;
}

// An import's working folder ".placing-*": the old skin it holds goes back where it is missing.
std::size_t ClearPlacingFolders(const std::string& archive) {
    std::size_t cleared = 0;
    std::error_code ec;
    // Gathered first and worked on afterwards, because moving files into the archive and deleting
    // folders while iterating over it could make the iterator skip or repeat entries.
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(platform::PathFromUtf8(archive), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = platform::Utf8FromPath(it->path().filename());
        std::error_code kind;
        // symlink_status does not follow links, so a link with such a name is left alone.
        if (name.rfind(".placing-", 0) == 0 && fs::is_directory(it->symlink_status(kind)))
            folders.push_back(it->path());
    }
    for (const fs::path& folder : folders) {
        const auto old = skin::DesktopFolderFiles(platform::Utf8FromPath(folder / "old") + "/");
        for (const std::string& name : old->Names())
            if (!platform::PathExists(archive + name) &&
                platform::MoveFileNoReplace(platform::Utf8FromPath(folder / "old" / name),
                                            archive + name) == FileResult::Ok)
                ++cleared;
        fs::remove_all(folder, ec);
    }
    return cleared;
}

// The staging folder of a build that died: nobody holds it, so its files are nobody's.
bool ClearDeadStaging(const std::string& appDir) {
    const std::string staging = platform::ResolvePath(skin::StagingFolder(appDir));
    std::error_code ec;
    // Without the trailing '/', so a link in the folder's place is seen, never followed.
    const std::string folder = staging.substr(0, staging.size() - 1);
    if (!fs::is_directory(fs::symlink_status(platform::PathFromUtf8(folder), ec)))
        return false;
    const auto files = skin::DesktopFolderFiles(staging);
    bool any = false;
    // Remove stands left of ||, so it runs for every file; the other way round it would stop after
    // the first success.
    for (const std::string& name : files->Names())
        any = files->Remove(name) == FileResult::Ok || any;
    fs::remove(platform::PathFromUtf8(folder), ec);  // only when empty
    return any;
}

// Words the outcome by how far the move got: not begun and unsettled gives the first kept reason,
// so kept must not be empty then; not begun but settled means only the note went; otherwise the
// text tells whether the move was finished.
std::string DescribeTrashRecovery(const platform::TrashRecovery& recovery) {
    const std::string what =
        "move of " +
        (recovery.label.empty() ? std::string("a skin") : "the skin \"" + recovery.label + "\"");
    if (!recovery.begun && !recovery.Settled())
        return recovery.kept.front();
    if (!recovery.begun)
        return "deleted the note of an interrupted " + what +
               " to the trash, cut short before any file moved";
    // Starts with a space because "finished" or "could not finish" is put in front, as in:
    // finished an interrupted move of the skin "Moss" (3 files) to the trash, followed by the
    // folder.
    std::string text = " an interrupted " + what + " (" + std::to_string(recovery.files) +
                       (recovery.files == 1 ? " file" : " files") + ") to the trash " +
                       platform::Utf8FromPath(recovery.trash);
    if (recovery.Settled())
        return "finished" + text;
    text = "could not finish" + text + ":";
    for (std::size_t i = 0; i < recovery.kept.size(); ++i)
        text += (i == 0 ? " " : "; ") + recovery.kept[i];
    return text;
}

}  // namespace

std::vector<std::string> RecoverArchive(const std::string& appDir) {
    std::vector<std::string> lines;
    if (!platform::IsFolder(appDir))
        return lines;
    // Runs before the lock is asked for, so these files go even while another change holds the
    // archive.
    if (const std::size_t temps = platform::DeleteKilledWritersFiles(platform::ResolvePath(appDir));
        temps > 0)
        lines.push_back("deleted " + std::to_string(temps) +
                        (temps == 1 ? " unfinished file" : " unfinished files") +
                        " of a command that was interrupted while writing");
    // From here on this process's own writes are noted, for the start after it.
    platform::NoteTemporaryFilesIn(platform::ResolvePath(appDir));
    std::string busy;
    const auto lock = skin::LockArchive(appDir, busy);
    // Whoever holds the lock is still at work, so the rest is left alone; busy is not reported,
    // and the lines gathered so far are returned.
    if (!lock)
        return lines;
    const std::string archive = platform::ResolvePath(skin::ArchiveFolder(appDir));
    if (platform::IsFolder(archive)) {
        const auto files = skin::DesktopFolderFiles(archive);
        // The transaction is settled first, so the sweeps by name below see the folder as it
        // stands afterwards.
        Add(lines, skin::DescribeRecovery(skin::RecoverFolder(*files), archive));
        const std::filesystem::path note =
            platform::PathFromUtf8(archive + platform::kTrashNoteName);
        if (const platform::TrashRecovery trash = platform::FinishTrashMove(note); trash.found)
            lines.push_back(DescribeTrashRecovery(trash));
        const std::size_t older = ClearOlderLeftovers(*files) + ClearPlacingFolders(archive);
        if (older > 0)
            lines.push_back("settled " + std::to_string(older) + (older == 1 ? " file" : " files") +
                            " an interrupted change left in " + archive);
    }
    // Outside the test for the archive folder but still under its lock: staging is cleared even
    // when there is no archive.
    if (ClearDeadStaging(appDir))
        lines.push_back("emptied the staging folder of a build that was interrupted");
    return lines;
}

std::vector<std::string> RecoverDevice(const std::string& appDir, device::DeviceLink& link) {
    std::vector<std::string> lines;
    if (!link.CanRenameFiles())
        return RecoverCableTransfers(appDir, link);
    std::string busy;
    const auto lock = skin::LockDevice(appDir, busy);
    if (!lock)
        return lines;
    for (const bool nand : {true, false}) {
        const std::string folder = DeviceSkinsFolder(nand);
        const auto files = skin::LinkFolderFiles(link, folder);
        skin::RecoveryReport recovery;
        // Settles the folder and lists it in one go: recovery receives what was done, and names is
        // what the sweep for ".part" goes through.
        const std::vector<std::string> names = skin::SettledNames(*files, &recovery);
        Add(lines, skin::DescribeRecovery(recovery, "the BE300's " + folder));
        // Counts removals that worked. "Moss00.bmp.part" loses its last 5 characters and
        // "Moss00.bmp" is tested, so a ".part" file that belongs to no skin stays.
        std::size_t parts = 0;
        for (const std::string& name : names)
            // Only what an older transfer named so: a skin file's name + ".part".
            if (EndsWith(name, ".part") &&
                skin::BelongsToSomeSkin(name.substr(0, name.size() - 5)) &&
                files->Remove(name) == FileResult::Ok)
                ++parts;
        if (parts > 0)
            lines.push_back("deleted " + std::to_string(parts) + (parts == 1 ? " file" : " files") +
                            " an interrupted transfer left in the BE300's " + folder);
    }
    return lines;
}

std::vector<std::string> RecoverDeviceFolder(const std::string& appDir) {
    const std::string root = device::DeviceRootFolder(appDir, device::NamedDeviceFolder(""));
    // Without such a folder there is nothing to recover, and no link is created.
    if (!platform::IsFolder(root))
        return {};
    const auto link = device::CreateFolderDeviceLink(root, device::StorageCardStandIn());
    return RecoverDevice(appDir, *link);
}

}  // namespace library
