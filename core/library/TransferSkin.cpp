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
#include "library/DeviceSkins.h"
#include "platform/PathResolve.h"
#include "platform/System.h"
#include "platform/Utf8Path.h"
#include "skin/AppFolders.h"
#include "skin/SkinFileList.h"
#include "skin/SkinFiles.h"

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

// The size of the handheld file as its folder lists it; nothing when it is not listed.
std::optional<std::uint64_t> ListedSize(device::DeviceLink& link, const std::u16string& path) {
    device::FindData data;
    const device::WilHandle search = link.WilFindFirstFile(path.c_str(), &data);
    if (search == device::kInvalidHandle)
        return std::nullopt;
    const std::u16string name = path.substr(path.find_last_of(u'\\') + 1);
    std::optional<std::uint64_t> size;
    // A name holding '?' or '*' matches more than itself.
    do {
        if (device::FindDataName(data) == name)
            size = device::FindDataSize(data);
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
                            device::DeviceLink& link, StatusSink& status, const StopRequest& stop) {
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
    const bool whole = on && end != ChunkEnd::Stopped && ListedSize(link, handheldPath) == sent;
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

struct Written {
    std::string name;
    std::u16string path;   // where it went
    std::u16string final;  // where it belongs
};

// After a stop: every file this transfer wrote goes again, so the skin is never half there.
void RemoveWritten(device::DeviceLink& link, const std::vector<Written>& written,
                   TransferReport& report) {
    for (const Written& file : written) {
        link.WilDeleteFile(file.path.c_str());
        if (file.path == file.final)
            report.removed.push_back(file.name);
    }
    report.copied.clear();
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
    // Where the link can rename, every file is written under a temporary name and put in place
    // only once all have arrived: a stop or a kill leaves the handheld's skin as it was, and a
    // ".part" file is never listed as a skin.
    const bool staged = link.CanRenameFiles();
    std::vector<Written> written;
    const std::string archive = platform::ResolvePath(skin::ArchiveFolder(appDir));
    for (const skin::SkinFile& file : skin::FilesOnly(skin::ArchiveSkinFiles(appDir, skinName))) {
        const std::string& name = file.name;
        if (skin::IsDesktopOnlyFile(name))
            continue;
        if (file.kind == skin::SkinFileKind::LinkOut) {
            report.skipped.push_back(name);
            continue;
        }
        // A FIFO or a device would block the copy: it is not opened, and does not arrive.
        if (!file.Readable()) {
            report.failed.push_back(name);
            continue;
        }
        if (stop && stop()) {
            report.interrupted = true;
            break;
        }
        status.ShowStatus(kTransferringFileText + name);
        const std::optional<std::u16string> finalPath = device::ToDevicePath(folder + name);
        const std::optional<std::u16string> path =
            staged ? device::ToDevicePath(folder + name + ".part") : finalPath;
        if (!finalPath || !path || HasSeparator(name)) {
            report.failed.push_back(name);
            continue;
        }
        const CopyResult result = CopyFileToDevice(archive + name, *path, link, status, stop);
        if (result == CopyResult::Stopped) {
            report.interrupted = true;
            break;
        }
        if (result == CopyResult::Copied || result == CopyResult::CutShort)
            written.push_back({name, *path, *finalPath});
        (result == CopyResult::Copied ? report.copied : report.failed).push_back(name);
    }
    if (report.interrupted) {
        RemoveWritten(link, written, report);
        return report;
    }
    for (const Written& file : written) {
        if (file.path != file.final &&
            link.RenameFile(file.path.c_str(), file.final.c_str()) == 0) {
            link.WilDeleteFile(file.path.c_str());
            std::erase(report.copied, file.name);
            if (std::find(report.failed.begin(), report.failed.end(), file.name) ==
                report.failed.end())
                report.failed.push_back(file.name);
        }
    }
    return report;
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
    const TransferReport report = TransferSkin(appDir, skinName, link, folder, status);
    OnUpdateDevice(link, nandSelected, deviceList, status, prompter);
    status.HideStatus();
    if (!report.skipped.empty())
        prompter.Show(TransferSkippedMessage(report.skipped));
    if (!report.failed.empty())
        prompter.Show(TransferFailureMessage(report.failed));
}

}  // namespace library
