#include "library/TransferSkin.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include "device/FindData.h"
#include "device/Utf16.h"
#include "library/CableJournal.h"
#include "library/DeviceSkins.h"
#include "platform/PathResolve.h"
#include "platform/System.h"
#include "platform/Utf8Path.h"
#include "skin/AppFolders.h"
#include "skin/ArchiveLock.h"
#include "skin/FolderFiles.h"
#include "skin/SkinFileList.h"
#include "skin/SkinFiles.h"
#include "skin/SkinTransaction.h"

namespace library {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool HasSeparator(const std::string& name) {
    return name.find_first_of("/\\") != std::string::npos;
}

enum class ChunkEnd { Complete, ReadFailed, Stopped };

// The chunk loop. A read error ends it as the end of the file would. The link's word on a write
// is not taken: the size the handheld reports afterwards decides (some links report a write
// wrongly either way).
ChunkEnd CopyChunks(std::FILE* desktop, device::DeviceLink& link, device::WilHandle file,
                    std::uint8_t* buffer, platform::ProgressSink& bar, const StopRequest& stop,
                    std::uint64_t& sent) {
    for (;;) {
        if (stop && stop())
            return ChunkEnd::Stopped;
        bar.StepIt();
        const std::size_t got = std::fread(buffer, 1, kTransferChunkSize, desktop);
        // A signal may have cut the read short: the stop, not the read, ends the copy then.
        if (stop && stop())
            return ChunkEnd::Stopped;
        if (got == 0)
            return std::ferror(desktop) == 0 ? ChunkEnd::Complete : ChunkEnd::ReadFailed;
        const auto count = static_cast<std::uint32_t>(got);
        std::uint32_t written = 0;
        link.WilWriteFile(file, buffer, count, &written, nullptr);
        sent += got;
    }
}

// The size of the handheld file as its folder lists it; nothing when it is not listed. A record
// empty before the name sets unreported and answers nothing.
std::optional<std::uint64_t> ListedSize(device::DeviceLink& link, const std::u16string& path,
                                        bool& unreported) {
    device::FindData data;
    const device::WilHandle search = link.WilFindFirstFile(path.c_str(), &data);
    if (search == device::kInvalidHandle)
        return std::nullopt;
    const std::u16string name = path.substr(path.find_last_of(u'\\') + 1);
    std::optional<std::uint64_t> size;
    // A name holding '?' or '*' matches more than itself.
    do {
        if (device::FindDataName(data) == name) {
            if (device::FindDataEmptyBeforeName(data)) {
                unreported = true;
                break;
            }
            size = device::FindDataSize(data);
        }
    } while (!size && link.WilFindNextFile(search, &data) != 0);
    link.WilFindClose(search);
    return size;
}

}  // namespace

int TransferProgressMaximum(std::uint64_t size) {
    const auto low = static_cast<std::uint32_t>(size);
    return static_cast<int>(static_cast<std::uint16_t>(low / kTransferChunkSize + 2));
}

CopyResult CopyFileToDevice(const std::string& desktopPath, const std::u16string& handheldPath,
                            device::DeviceLink& link, StatusSink& status, const StopRequest& stop,
                            bool* sizeUnreported) {
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[kTransferBufferSize]);
    if (!buffer)
        return CopyResult::NotStarted;
    status.ShowProgress();
    platform::ProgressSink& bar = status.Progress();
    const std::filesystem::path path = platform::PathFromUtf8(desktopPath);
    FilePtr desktop(platform::OpenFile(path, "rb"));
    device::WilHandle file = device::kInvalidHandle;
    if (desktop) {
        file = link.WilCreateFile(handheldPath.c_str(), device::kGenericWrite, 0, nullptr,
                                  device::kCreateAlways, 0, nullptr);
    }
    const bool on = file != device::kInvalidHandle;
    if (on) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        bar.SetRange(0, TransferProgressMaximum(ec ? 0 : size));
    }
    bar.SetPos(0);
    bar.SetStep(1);
    std::uint64_t sent = 0;
    const ChunkEnd end = on ? CopyChunks(desktop.get(), link, file, buffer.get(), bar, stop, sent)
                            : ChunkEnd::Complete;
    if (on)
        link.WilCloseHandle(file);
    // Kept only when the handheld holds every byte sent; what a failed read ended stays, and the
    // caller names the file. Never a skin file cut short by the handheld or by a stop.
    bool unreported = false;
    const bool whole = on && end != ChunkEnd::Stopped &&
                       (ListedSize(link, handheldPath, unreported) == sent || unreported);
    if (unreported && sizeUnreported != nullptr)
        *sizeUnreported = true;
    if (on && !whole)
        link.WilDeleteFile(handheldPath.c_str());
    status.HideProgress();
    if (!on)
        return CopyResult::NotStarted;
    if (end == ChunkEnd::Stopped)
        return CopyResult::Stopped;
    if (!whole)
        return CopyResult::Broken;
    return end == ChunkEnd::ReadFailed ? CopyResult::CutShort : CopyResult::Copied;
}

namespace {

// One file to send: its archive path and where it belongs on the handheld.
struct Outgoing {
    std::string name;
    std::string desktopPath;
};

void Mark(TransferReport& report, const std::string& name) {
    if (std::find(report.failed.begin(), report.failed.end(), name) == report.failed.end())
        report.failed.push_back(name);
}

HandheldSkin OldOrNone(const std::vector<skin::SkinFile>& old) {
    return old.empty() ? HandheldSkin::None : HandheldSkin::Old;
}

// Through a link that renames: one change of the handheld folder (skin/SkinTransaction.h), so a
// failure, a stop or a kill leaves the old skin and a finished transfer the new one, whole.
void SendWhole(const std::string& appDir, const std::string& skinName,
               const std::vector<Outgoing>& outgoing, device::DeviceLink& link,
               const std::string& folder, StatusSink& status, const StopRequest& stop,
               TransferReport& report) {
    std::string busy;
    const auto lock = skin::LockDevice(appDir, busy);
    if (!lock) {
        report.busy = busy;
        report.now = OldOrNone(skin::FilesOnly(skin::DeviceSkinFiles(link, folder, skinName)));
        return;
    }
    const auto files = skin::LinkFolderFiles(link, folder);
    // Read under the lock once what a kill left is settled: the old skin as it now stands.
    const std::vector<std::string> names = skin::SettledNames(*files);
    const std::vector<skin::SkinFile> old = skin::SkinFilesAmong(names, skinName);
    skin::SkinTransaction change(*files, names);
    bool broke = false;
    for (const Outgoing& file : outgoing) {
        if (stop && stop()) {
            report.interrupted = true;
            break;
        }
        status.ShowStatus(kTransferringFileText + file.name);
        const auto path = device::ToDevicePath(folder + skin::PreparedName(file.name));
        const CopyResult result = path ? CopyFileToDevice(file.desktopPath, *path, link, status,
                                                          stop, &report.sizesUnreported)
                                       : CopyResult::NotStarted;
        if (result == CopyResult::Stopped) {
            report.interrupted = true;
            break;
        }
        if (result != CopyResult::Copied) {
            Mark(report, file.name);
            broke = true;
            break;
        }
        change.Prepared(file.name);
        report.copied.push_back(file.name);
    }
    const bool sent = !report.interrupted && !broke;
    if (sent)
        for (const skin::SkinFile& gone : old)
            if (std::none_of(outgoing.begin(), outgoing.end(),
                             [&gone](const Outgoing& f) { return f.name == gone.name; }) &&
                !change.Remove(gone.name))
                break;
    if (!sent) {
        change.Abandon();
        report.copied.clear();
        report.now = OldOrNone(old);
        return;
    }
    const skin::ChangeReport placed = change.Commit();
    if (placed.Done())
        return;
    report.interrupted = placed.interrupted;
    if (!placed.interrupted)
        Mark(report, placed.file);
    report.copied.clear();
    report.stuck = placed.stuck;
    report.now = placed.outcome == skin::ChangeReport::Outcome::Broken ? HandheldSkin::Mixed
                                                                       : OldOrNone(old);
}

// Through the cable, which cannot rename: every file goes to its own name; a failure or a stop
// takes back what was written, and when that overwrote files of the old skin, what is left of it
// goes too, so the handheld never holds part of a skin.
void SendOverCable(const std::string& appDir, const std::vector<Outgoing>& outgoing,
                   const std::vector<skin::SkinFile>& old, device::DeviceLink& link,
                   const std::string& folder, StatusSink& status, const StopRequest& stop,
                   TransferReport& report) {
    std::vector<std::string> oldNames;
    for (const skin::SkinFile& file : old)
        oldNames.push_back(file.name);
    // A kill cannot take back what it wrote: the next device command does, from this note.
    CableJournal journal(appDir, folder, oldNames);
    const auto wasThere = [&old](const std::string& name) {
        return std::any_of(old.begin(), old.end(),
                           [&name](const skin::SkinFile& f) { return f.name == name; });
    };
    const auto remove = [&link, &folder](const std::string& name) {
        const auto path = device::ToDevicePath(folder + name);
        return path && link.WilDeleteFile(path->c_str()) != 0;
    };
    bool overwrote = false, broke = false;
    for (const Outgoing& file : outgoing) {
        if (stop && stop()) {
            report.interrupted = true;
            break;
        }
        status.ShowStatus(kTransferringFileText + file.name);
        const auto path = device::ToDevicePath(folder + file.name);
        journal.Writing(file.name);
        const CopyResult result = path ? CopyFileToDevice(file.desktopPath, *path, link, status,
                                                          stop, &report.sizesUnreported)
                                       : CopyResult::NotStarted;
        // A create, even one that then failed, may have emptied the old file.
        overwrote = overwrote || (result != CopyResult::NotStarted && wasThere(file.name));
        if (result == CopyResult::Stopped) {
            report.interrupted = true;
            break;
        }
        if (result == CopyResult::CutShort)
            report.copied.push_back(file.name);  // whole as far as it was read: taken back below
        if (result != CopyResult::Copied) {
            Mark(report, file.name);
            broke = true;
            break;
        }
        report.copied.push_back(file.name);
    }
    if (!report.interrupted && !broke) {
        journal.Sent();
        for (const skin::SkinFile& gone : old)
            if (std::none_of(outgoing.begin(), outgoing.end(),
                             [&gone](const Outgoing& f) { return f.name == gone.name; }))
                remove(gone.name);
        return;
    }
    for (const std::string& name : report.copied)
        if (remove(name))
            report.removed.push_back(name);
    report.copied.clear();
    if (!overwrote) {
        report.now = OldOrNone(old);
        return;
    }
    for (const skin::SkinFile& rest : old)
        if (std::find(report.removed.begin(), report.removed.end(), rest.name) ==
                report.removed.end() &&
            remove(rest.name))
            report.removed.push_back(rest.name);
    report.now = HandheldSkin::None;
}

}  // namespace

TransferReport TransferSkin(const std::string& appDir, const std::string& skinName,
                            device::DeviceLink& link, const std::string& folder, StatusSink& status,
                            const StopRequest& stop) {
    TransferReport report;
    if (HasSeparator(skinName))
        return report;
    // Without its folder every create would fail.
    const std::string withoutSlash = folder.substr(0, folder.find_last_of('\\'));
    if (auto wide = device::ToDevicePath(withoutSlash))
        link.WilCreateDirectory(wide->c_str(), nullptr);
    const std::string archive = platform::ResolvePath(skin::ArchiveFolder(appDir));
    std::vector<Outgoing> outgoing;
    for (const skin::SkinFile& file : skin::FilesOnly(skin::ArchiveSkinFiles(appDir, skinName))) {
        const std::string& name = file.name;
        if (skin::IsDesktopOnlyFile(name))
            continue;
        if (file.kind == skin::SkinFileKind::LinkOut) {
            report.skipped.push_back(name);
            continue;
        }
        // A FIFO or a device would block the copy: it is not opened and does not arrive (named
        // in failed), as a name the handheld cannot hold; the skin's files go without it.
        if (!file.Readable() || HasSeparator(name) || !device::ToDevicePath(folder + name)) {
            report.failed.push_back(name);
            continue;
        }
        outgoing.push_back({name, archive + name});
    }
    if (link.CanRenameFiles())
        SendWhole(appDir, skinName, outgoing, link, folder, status, stop, report);
    else
        SendOverCable(appDir, outgoing,
                      skin::FilesOnly(skin::DeviceSkinFiles(link, folder, skinName)), link, folder,
                      status, stop, report);
    return report;
}

std::string HandheldSkinText(const TransferReport& report, const std::string& skinName) {
    switch (report.now) {
        case HandheldSkin::New:
            return {};
        case HandheldSkin::Old:
            return "the BE300 keeps its old skin \"" + skinName + "\"";
        case HandheldSkin::None:
            return "the BE300 has no skin \"" + skinName + "\" now; please transfer it again";
        case HandheldSkin::Mixed:
            break;
    }
    return "the skin \"" + skinName +
           "\" on the BE300 is not whole; the next transfer or removal there finishes the change";
}

platform::Message TransferFailureMessage(const std::vector<std::string>& failed) {
    std::string text = "These files did not reach your BE300:\n";
    for (const std::string& name : failed)
        text += "\n" + name;
    return {text, "", platform::MessageButtons::Ok, platform::MessageIcon::Exclamation};
}

platform::Message TransferSkippedMessage(const std::vector<std::string>& skipped) {
    std::string text =
        "These files of the skin are links to files outside the skin archive, so they were not "
        "sent to your BE300:\n";
    for (const std::string& name : skipped)
        text += "\n" + name;
    return {text, "", platform::MessageButtons::Ok, platform::MessageIcon::Exclamation};
}

void OnTransfer(const std::string& appDir, device::DeviceLink& link, bool nandSelected,
                const platform::ListModel& available, platform::ListModel& deviceList,
                StatusSink& status, platform::Prompter& prompter) {
    const std::string folder = DeviceSkinsFolder(nandSelected);
    const int selection = available.GetCurSel();
    if (selection < 0)
        return;
    const std::string skinName = available.GetText(selection);
    status.ShowStatus(kTransferringText);
    if (!EnsureDeviceLink(link, prompter)) {
        status.HideStatus();
        return;
    }
    for (const std::string& line : RecoverCableTransfers(appDir, link))
        prompter.Show({"Paltrune " + line + ".", "", platform::MessageButtons::Ok,
                       platform::MessageIcon::None});
    const TransferReport report = TransferSkin(appDir, skinName, link, folder, status);
    OnUpdateDevice(link, nandSelected, deviceList, status, prompter);
    status.HideStatus();
    if (!report.busy.empty())
        prompter.Show(
            {report.busy, "", platform::MessageButtons::Ok, platform::MessageIcon::Exclamation});
    if (!report.skipped.empty())
        prompter.Show(TransferSkippedMessage(report.skipped));
    if (report.sizesUnreported)
        prompter.Show(
            {kSizesUnreportedText, "", platform::MessageButtons::Ok, platform::MessageIcon::None});
    if (!report.failed.empty()) {
        platform::Message told = TransferFailureMessage(report.failed);
        if (const std::string now = HandheldSkinText(report, skinName); !now.empty())
            told.text += "\n\nNothing of the transfer was kept: " + now + ".";
        prompter.Show(told);
    }
}

}  // namespace library
