/*
 * Looks through an archived skin for what would spoil its transfer and turns the findings into a
 * question for the user. The main CheckSkin makes one pass over the files, reporting faults of
 * single files while it adds up sizes and groups the files by page; missing partners and lack of
 * room can be judged only after that pass. The other overload first asks the link for the free
 * space. ConfirmSkinCheck takes the resulting lines, and an empty list means that nothing is
 * asked.
 */
#include "library/CheckSkin.h"

#include <algorithm>
#include <map>

#include "device/DeviceFreeSpace.h"
#include "device/Utf16.h"
#include "imaging/decoders/BmpReader.h"
#include "library/PageBitmapCheck.h"
#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "skin/AppFolders.h"
#include "skin/SkinFileList.h"
#include "skin/SkinFiles.h"

namespace library {
namespace {

struct PageFiles {
    std::string bitmap, text;  // file names, empty when missing
};

// Compares the last four characters, so extension must have three letters and no dot.
bool HasExtension(const std::string& name, const char* extension) {
    return name.size() >= 4 &&
           platform::EqualIgnoringCase(name.substr(name.size() - 4), std::string(".") + extension);
}

// SkinCheckQuestion recognises two kinds of problem by these texts, so the lines must go on
// beginning or ending with them.
constexpr char kNoRoomLead[] = "The skin needs ";
constexpr char kTooLongTail[] = ": the name is too long for the BE300's paths";

// Inserts commas from the right, so earlier positions stay valid: 1234567 becomes 1234,567 and
// then 1,234,567. Up to three digits stay as they are.
std::string WithThousands(std::uint64_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

}  // namespace

std::vector<std::string> CheckSkin(const std::string& appDir, const std::string& skinName,
                                   const std::string& folder,
                                   std::optional<std::uint64_t> freeBytes) {
    const std::vector<skin::SkinFile> files =
        skin::FilesOnly(skin::ArchiveSkinFiles(appDir, skinName));
    if (!skin::HasPageZero(skinName, files))
        return {skinName + ": no such skin in the archive"};
    const std::string archive = platform::ResolvePath(skin::ArchiveFolder(appDir));
    std::vector<std::string> problems;
    std::map<std::string, PageFiles> pages;  // by page number, upper-cased
    std::uint64_t bytes = 0;
    for (const skin::SkinFile& file : files) {
        if (skin::IsDesktopOnlyFile(file.name))
            continue;
        // Neither is opened, and the transfer does not send them.
        if (file.kind == skin::SkinFileKind::LinkOut) {
            problems.push_back(file.name + ": a link to a file outside the archive; not sent");
            continue;
        }
        if (!file.Readable()) {
            problems.push_back(file.name + ": not a regular file; not sent");
            continue;
        }
        bytes += file.size;
        if (!device::ToDevicePath(folder + file.name))
            problems.push_back(file.name + kTooLongTail);
        // The two characters after the skin's name are the page: sky0a.bmp of "sky" gives 0A,
        // which pairs it with sky0A.txt.
        const std::string page = platform::UpperCased(file.name.substr(skinName.size(), 2));
        if (HasExtension(file.name, "bmp")) {
            // Entered before the bitmap is read, so that an unreadable one is not reported as
            // missing as well.
            pages[page].bitmap = file.name;
            // Judged from the headers and the size: the rows are not read.
            const imaging::BmpFileBytes head =
                imaging::ReadBmpFileBytes(archive + file.name, /*headersOnly=*/true);
            if (head.error == imaging::ImageError::FileOpen ||
                head.error == imaging::ImageError::NotAFile)
                problems.push_back(file.name + ": cannot be read");
            else if (auto problem = PageBitmapProblem(head.bytes, head.fileSize))
                problems.push_back(file.name + ": " + *problem);
        } else if (HasExtension(file.name, "txt")) {
            pages[page].text = file.name;
        }
    }
    // These lines come in page order, after those of the single files. Links and irregular files
    // never reached the map, so a page whose bitmap is such a link counts as having none.
    for (const auto& [page, found] : pages) {
        if (found.bitmap.empty() && !found.text.empty())
            problems.push_back(found.text + ": page " + page + " has no bitmap (" + skinName +
                               page + ".bmp)");
        if (found.text.empty() && !found.bitmap.empty())
            problems.push_back(found.bitmap + ": page " + page + " has no text file (" + skinName +
                               page + ".txt)");
    }
    // Unknown free space skips this test, and a skin that fills the space exactly passes.
    if (freeBytes && bytes > *freeBytes)
        problems.push_back(kNoRoomLead + WithThousands(bytes) + " bytes on the BE300; " +
                           WithThousands(*freeBytes) + " are free");
    return problems;
}

std::vector<std::string> CheckSkin(const std::string& appDir, const std::string& skinName,
                                   const std::string& folder, const device::DeviceLink& link) {
    // The free space is asked for the folder without its final backslash; a path with no backslash
    // is passed whole.
    const std::string withoutSlash = folder.substr(0, folder.find_last_of('\\'));
    return CheckSkin(appDir, skinName, folder,
                     device::FreeBytesAt(link, device::Utf8ToUtf16(withoutSlash)));
}

platform::Message SkinCheckQuestion(const std::vector<std::string>& problems) {
    std::string text = "This skin may not work on your BE300:\n";
    for (const std::string& problem : problems)
        text += "\n" + problem;
    text += "\n\nDo you want to transfer it anyway?";
    // A skin that cannot fit or cannot be named there would fail whatever the answer.
    const bool certainToFail = std::ranges::any_of(problems, [](const std::string& problem) {
        return problem.starts_with(kNoRoomLead) || problem.ends_with(kTooLongTail);
    });
    return {text, "Transfer", platform::MessageButtons::YesNo, platform::MessageIcon::Exclamation,
            certainToFail};
}

// Any answer other than Yes counts as a refusal.
bool ConfirmSkinCheck(const std::vector<std::string>& problems, platform::Prompter& prompter) {
    return problems.empty() ||
           prompter.Show(SkinCheckQuestion(problems)) == platform::MessageResult::Yes;
}

}  // namespace library
