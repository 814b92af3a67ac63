#include "library/TransferSkin.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include "device/Utf16.h"
#include "library/DeviceSkins.h"
#include "platform/FileSearch.h"
#include "platform/System.h"
#include "platform/Utf8Path.h"
#include "skin/AppFolders.h"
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

enum class ChunkEnd { Complete, ReadFailed, WriteFailed };

// The chunk loop. A read error ends it as the end of the file would; a failed or short write
// leaves the handheld file incomplete.
ChunkEnd CopyChunks(std::FILE* desktop, device::DeviceLink& link, device::WilHandle file,
                    std::uint8_t* buffer, platform::ProgressSink& bar) {
    for (;;) {
        bar.StepIt();
        const std::size_t got = std::fread(buffer, 1, kTransferChunkSize, desktop);
        if (got == 0)
            return std::ferror(desktop) == 0 ? ChunkEnd::Complete : ChunkEnd::ReadFailed;
        const auto count = static_cast<std::uint32_t>(got);
        std::uint32_t written = 0;
        if (link.WilWriteFile(file, buffer, count, &written, nullptr) == 0 || written != count)
            return ChunkEnd::WriteFailed;
    }
}

}  // namespace

int TransferProgressMaximum(std::uint64_t size) {
    const auto low = static_cast<std::uint32_t>(size);
    return static_cast<int>(static_cast<std::uint16_t>(low / kTransferChunkSize + 2));
}

CopyResult CopyFileToDevice(const std::string& desktopPath, const std::u16string& handheldPath,
                            device::DeviceLink& link, StatusSink& status) {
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
    const ChunkEnd end =
        on ? CopyChunks(desktop.get(), link, file, buffer.get(), bar) : ChunkEnd::Complete;
    if (on)
        link.WilCloseHandle(file);
    // Never leave a skin file cut short by the handheld; what a failed read ended stays, and
    // the caller names the file.
    if (on && end == ChunkEnd::WriteFailed)
        link.WilDeleteFile(handheldPath.c_str());
    status.HideProgress();
    if (!on)
        return CopyResult::NotStarted;
    switch (end) {
        case ChunkEnd::Complete:
            return CopyResult::Copied;
        case ChunkEnd::ReadFailed:
            return CopyResult::CutShort;
        case ChunkEnd::WriteFailed:
            break;
    }
    return CopyResult::Broken;
}

TransferReport TransferSkin(const std::string& appDir, const std::string& skinName,
                            device::DeviceLink& link, const std::string& folder,
                            StatusSink& status) {
    TransferReport report;
    if (HasSeparator(skinName))
        return report;
    // Without its folder every create would fail.
    const std::string withoutSlash = folder.substr(0, folder.find_last_of('\\'));
    if (auto wide = device::ToDevicePath(withoutSlash))
        link.WilCreateDirectory(wide->c_str(), nullptr);
    platform::FileSearch search(skin::ArchiveFolder(appDir) + skinName + "??.*");
    for (platform::FoundEntry entry; search.Next(entry);) {
        const std::string& name = entry.name;
        // The pattern's wildcards may have matched more than the name taken literally.
        if (entry.isFolder || !platform::IsSkinFileOf(name, skinName))
            continue;
        if (skin::IsDesktopOnlyFile(name))
            continue;
        status.ShowStatus(kTransferringFileText + name);
        const std::optional<std::u16string> handheldPath = device::ToDevicePath(folder + name);
        const bool copied = handheldPath && !HasSeparator(name) &&
                            CopyFileToDevice(search.Folder() + name, *handheldPath, link, status) ==
                                CopyResult::Copied;
        (copied ? report.copied : report.failed).push_back(name);
    }
    return report;
}

platform::Message TransferFailureMessage(const std::vector<std::string>& failed) {
    std::string text = "These files did not reach your BE300:\n";
    for (const std::string& name : failed)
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
    if (!report.failed.empty())
        prompter.Show(TransferFailureMessage(report.failed));
}

}  // namespace library
