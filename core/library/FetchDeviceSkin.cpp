/*
 * Copies a skin from the handheld into memory over the link, checks it and hands it to the archive
 * import. FetchDeviceSkin drives the run: ReadDeviceSkin judges the listing first, then reads and
 * checks file after file, AddPreviewAndDescription fills in what is absent, and ImportSkinContent
 * asks the user and writes. A refusal at one step ends the run before the next, so a failed read
 * leaves the archive untouched. The byte total lives in ReadDeviceSkin and goes by reference
 * through the reads, which is how one cap covers the whole skin.
 */
#include "library/FetchDeviceSkin.h"

#include <algorithm>
#include <array>
#include <optional>

#include "device/Utf16.h"
#include "imaging/PageBitmapWriter.h"
#include "imaging/decoders/BmpHeader.h"
#include "imaging/decoders/BmpReader.h"
#include "library/SkinFileChecks.h"
#include "library/ZipLimits.h"
#include "platform/LocalTime.h"
#include "platform/PathResolve.h"
#include "platform/System.h"
#include "skin/SkinFileList.h"
#include "skin/SkinFiles.h"
#include "skin/SkinNameRules.h"

namespace library {
namespace {

// Shared by the check of listed sizes and the count of bytes read, so both refusals read alike.
// The integer division drops any part of a MiB.
const std::string kTooLarge =
    "would make the skin larger than " + std::to_string(kMaxSkinZipBytes / (1024 * 1024)) + " MiB";

// The handheld's entries of the skin, judged before any is opened.
std::optional<ZipRefusal> CheckListing(const std::vector<skin::SkinFile>& files,
                                       const std::string& skinName, const std::string& folder) {
    if (!skin::HasPageZero(skinName, files))
        return ZipRefusal{skinName, "has no page 00 bitmap (" + skinName + "00.bmp) in " + folder};
    // Tested before the loop, which also bounds the linear search for duplicates below.
    if (files.size() > kMaxSkinZipEntries)
        return ZipRefusal{skinName, "has more than " + std::to_string(kMaxSkinZipEntries) +
                                        " files; a skin has far fewer"};
    std::vector<std::string> seen;
    std::uint64_t listed = 0;
    for (const skin::SkinFile& file : files) {
        if (file.kind == skin::SkinFileKind::LinkOut)
            return ZipRefusal{file.name, "is a link to a file outside " + folder};
        if (file.kind == skin::SkinFileKind::Special)
            return ZipRefusal{file.name, "is not a regular file (a FIFO or a device)"};
        std::string owner;
        if (auto problem = SkinFileNameProblem(file.name, owner))
            return ZipRefusal{file.name, *problem};
        // Names are compared in upper case because the archive's file system ignores case:
        // "a01.bmp" and "A01.BMP" would land in the same file.
        const std::string folded = platform::UpperCased(file.name);
        if (std::find(seen.begin(), seen.end(), folded) != seen.end())
            return ZipRefusal{file.name, "appears twice"};
        seen.push_back(folded);
        // Each size is cut to one byte over the cap before it is added, so a huge listed size
        // cannot wrap the sum. With a cap of C, listed is at most C before the addition and 2C + 1
        // after it, still over the cap.
        listed += std::min<std::uint64_t>(file.size, kMaxSkinZipBytes + 1);
        if (listed > kMaxSkinZipBytes)
            return ZipRefusal{file.name, kTooLarge};
    }
    return std::nullopt;
}

// One file's bytes through the link, counted against the cap with total as they come.
std::optional<std::string> ReadOneFile(device::DeviceLink& link, const std::u16string& path,
                                       std::uint64_t listedSize, StatusSink& status,
                                       const StopRequest& stop, std::uint64_t& total,
                                       std::vector<std::uint8_t>& bytes) {
    const device::WilHandle file = link.WilCreateFile(path.c_str(), device::kGenericRead, 0,
                                                      nullptr, device::kOpenExisting, 0, nullptr);
    if (file == device::kInvalidHandle)
        return std::string("cannot be opened on the BE300");
    platform::ProgressSink& bar = status.Progress();
    status.ShowProgress();
    // The listed size only sets the length of the bar. The loop runs until a read returns no
    // bytes, so a file whose size differs from its listing is still read to its real end.
    bar.SetRange(0, TransferProgressMaximum(listedSize));
    bar.SetPos(0);
    bar.SetStep(1);
    // Set instead of returned, so that every way out of the loop passes the close and HideProgress
    // below.
    std::optional<std::string> problem;
    std::array<std::uint8_t, kTransferChunkSize> chunk;
    for (;;) {
        // Asked before every read, so a request made during a read takes effect once that read is
        // back. An empty stop is not called.
        if (stop && stop()) {
            problem = "interrupted";
            break;
        }
        bar.StepIt();
        std::uint32_t got = 0;
        if (link.ReadFile(file, chunk.data(), static_cast<std::uint32_t>(chunk.size()), &got) ==
            0) {
            problem = "cannot be read from the BE300";
            break;
        }
        // The count comes from the link. One above the buffer's size would make the insert below
        // read past the end of chunk.
        if (got > chunk.size()) {
            problem = "cannot be read from the BE300";
            break;
        }
        if (got == 0)
            break;
        // Counted before the bytes are appended, so the chunk that crosses the cap is not kept.
        // total already holds the files read earlier.
        total += got;
        if (total > kMaxSkinZipBytes) {
            problem = kTooLarge;
            break;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    link.WilCloseHandle(file);
    status.HideProgress();
    return problem;
}

// Whether the content has a file of that name, without regard to case.
bool HasFile(const SkinZipContent& content, const std::string& name) {
    return std::any_of(content.files.begin(), content.files.end(), [&name](const SkinZipFile& f) {
        return platform::EqualIgnoringCase(f.name, name);
    });
}

}  // namespace

// The order runs from cheap to costly: the link's ability, the name, the listing, and only then
// the bytes. A file's content is checked as soon as it is read, so a bad first file ends the copy
// before the second is opened.
SkinZipRead ReadDeviceSkin(device::DeviceLink& link, const std::string& folder,
                           const std::string& skinName, StatusSink& status,
                           const StopRequest& stop) {
    SkinZipRead result;
    // Drops the files gathered so far: when the fourth is refused, the first three do not reach
    // the caller beside the refusal.
    auto refuse = [&result](ZipRefusal refusal) {
        result.content = {};
        result.refusal = std::move(refusal);
        return result;
    };
    if (!link.CanReadFiles())
        return refuse({skinName, kCableCannotReadText});
    if (auto problem = skin::SkinNameProblem(skinName))
        return refuse({skinName, *problem});
    std::vector<skin::SkinFile> files = skin::DeviceSkinFiles(link, folder, skinName);
    // Must come before CheckListing, or a folder named like page 00 could stand in for the bitmap
    // and folders would count toward the entry limit.
    std::erase_if(files,
                  [](const skin::SkinFile& f) { return f.kind == skin::SkinFileKind::Folder; });
    if (auto refusal = CheckListing(files, skinName, folder))
        return refuse(*refusal);
    std::uint64_t total = 0;
    for (const skin::SkinFile& listed : files) {
        SkinZipFile file{listed.name, {}};
        status.ShowStatus(kFetchingFileText + listed.name);
        // The two are joined as they stand, so folder has to end in its separator.
        const std::optional<std::u16string> path = device::ToDevicePath(folder + listed.name);
        if (!path)
            return refuse({listed.name, "has a path too long for the link"});
        if (auto problem = ReadOneFile(link, *path, listed.size, status, stop, total, file.bytes))
            return refuse({listed.name, *problem});
        if (auto problem = SkinFileContentProblem(file))
            return refuse({listed.name, *problem});
        result.content.files.push_back(std::move(file));
    }
    result.content.skinName = skinName;
    return result;
}

std::string CopiedDescription(const std::string& date) {
    return "Copied from the BE300 on " + date + ".";
}

// Runs on content already read, with skinName set, since both new names are built from it. Looking
// for them without regard to case keeps a handheld file spelled differently from getting a twin.
void AddPreviewAndDescription(SkinZipContent& content, const std::string& date) {
    const std::string& skin = content.skinName;
    const auto pageZero =
        std::find_if(content.files.begin(), content.files.end(), [&skin](const SkinZipFile& f) {
            return platform::EqualIgnoringCase(f.name, skin + "00.bmp");
        });
    // The bytes are copied out of pageZero before the push_back, which may move the vector's
    // storage and invalidate the iterator. It is not used after that.
    if (pageZero != content.files.end() && !HasFile(content, skin + "99.bmp")) {
        // Page 00 written again as the wizard writes every page; its own checked bytes should it
        // not decode.
        std::vector<std::uint8_t> preview = pageZero->bytes;
        const imaging::BmpHeaderResult header = imaging::ParseBmpHeader(pageZero->bytes);
        const imaging::DecodeResult decoded = imaging::ReadBmp(pageZero->bytes);
        // Both results are needed: the pixels come from the decoder, the depth to write them at
        // from the header. If either fails, or the writer returns nothing, preview stays the copy
        // of page 00.
        if (header.error == imaging::ImageError::None && decoded.ok()) {
            std::vector<std::uint8_t> written =
                imaging::EncodePageBitmap(decoded.image.pixels, header.header.bitCount);
            if (!written.empty())
                preview = std::move(written);
        }
        content.files.push_back({skin + "99.bmp", std::move(preview)});
    }
    if (!HasFile(content, skin + "99.txt"))
        content.files.push_back(
            {skin + "99.txt", skin::DescriptionFileBytes(CopiedDescription(date))});
}

ImportReport FetchDeviceSkin(const std::string& appDir, device::DeviceLink& link,
                             const std::string& folder, const std::string& skinName,
                             const FetchOptions& options, platform::Prompter& prompter,
                             StatusSink& status) {
    ImportReport report;
    // Checked here because ImportSkinContent relies on its callers for it, and before the read so
    // that a bad name costs no transfer.
    if (!options.newName.empty()) {
        if (auto problem = skin::SkinNameProblem(options.newName)) {
            report.refusal = ZipRefusal{options.newName, *problem};
            return report;
        }
    }
    SkinZipRead read = ReadDeviceSkin(link, folder, skinName, status, options.stop);
    // The outcome needs no setting: an ImportReport starts as Refused.
    if (read.refusal) {
        report.refusal = std::move(read.refusal);
        return report;
    }
    // Added before the import, so the two files are renamed and placed together with the rest.
    AddPreviewAndDescription(read.content,
                             options.date.empty() ? platform::LocalDateToday() : options.date);
    return ImportSkinContent(appDir, std::move(read.content), options.newName, prompter,
                             options.offerOtherName, folder + skinName, options.archive);
}

// Reasons are phrased to follow the entry's name, as in "A05.bmp: appears twice".
platform::Message FetchRefusalMessage(const ZipRefusal& refusal) {
    return {"The skin cannot be copied to the archive.\n\n" + refusal.entry + ": " + refusal.reason,
            "", platform::MessageButtons::Ok, platform::MessageIcon::Exclamation};
}

}  // namespace library
