#pragma once
// "Copy to Archive" and `device fetch`: bringing a skin on the handheld back into the archive.
// The handheld's files come from outside, so they go through the checks of a zip import
// (SkinFileChecks.h, ZipLimits.h) and its existing-skin question (ImportSkinContent).
#include <string>

#include "device/DeviceLink.h"
#include "library/ImportSkinZip.h"
#include "library/SkinZip.h"
#include "library/StatusSink.h"
#include "library/TransferSkin.h"
#include "platform/Prompter.h"
#include "skin/FolderFiles.h"

namespace library {

inline constexpr char kCableCannotReadText[] =
    "The link cable cannot read files from the BE300; put its CF card in a card reader";
inline constexpr char kFetchingText[] = "Copying skin files to the archive...";
inline constexpr char kFetchingFileText[] = "Copying file: ";

// The skin's files in the handheld folder (ending in '\'), read whole into memory and checked as
// a zip's are, with "Copying file: " + F and the progress bar for each (the bar as a transfer
// drives it, once before every read of at most 10,000 bytes). Refused, with nothing read past the
// refusal, when the link cannot read, when the skin has no page 00 bitmap there, when a file is
// a link leading out of that folder or no regular file (never opened), is named as no skin file
// or twice, would make the skin larger than kMaxSkinZipBytes (by the listed sizes, then counted
// as the bytes come), cannot be read, or holds what no page may, and when stop asks to stop.
// Folders named like a skin's file are passed over. skinName is taken literally.
SkinZipRead ReadDeviceSkin(device::DeviceLink& link, const std::string& folder,
                           const std::string& skinName, StatusSink& status,
                           const StopRequest& stop = nullptr);

// "Copied from the BE300 on DATE.", the description a copied skin gets.
std::string CopiedDescription(const std::string& date);

// What the handheld lacks, made on the desktop: the preview page S99.bmp, page 00 written again
// by the page writer at its depth, and the description S99.txt (CopiedDescription). A skin that
// has either file keeps its own.
void AddPreviewAndDescription(SkinZipContent& content, const std::string& date);

struct FetchOptions {
    std::string newName;          // empty: the name the handheld lists
    bool offerOtherName = false;  // the existing-skin question offers "Import as…" (the window)
    std::string date;             // of the description; empty: today, YYYY-MM-DD
    StopRequest stop;             // asked between chunks (a Ctrl-C)
    skin::FolderFiles* archive = nullptr;  // the archive folder's files (a test's fault injection)
};

// Reads and checks the handheld skin (ReadDeviceSkin), adds its preview and description, and
// imports it as a zip's content is imported (ImportSkinContent): the existing-skin question, then
// the files placed whole or not at all under the archive's lock. No link check. Nothing is
// written unless every check passed and the user agreed.
ImportReport FetchDeviceSkin(const std::string& appDir, device::DeviceLink& link,
                             const std::string& folder, const std::string& skinName,
                             const FetchOptions& options, platform::Prompter& prompter,
                             StatusSink& status);

// The application's message for a refused copy: "The skin cannot be copied to the archive.
// ENTRY: REASON".
platform::Message FetchRefusalMessage(const ZipRefusal& refusal);

}  // namespace library
