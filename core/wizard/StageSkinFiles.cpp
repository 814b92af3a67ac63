/*
 * Prepares the staging folder for a new skin and turns the result into message boxes and a step
 * code. StageSkinFiles runs the checks that change no file first, then takes the lock, settles the
 * fate of an archived skin, empties the folder, records the page numbers, copies the template's
 * files and reads the font colour. Each stage hands on a StageReport, and the first one that is
 * not Staged ends the run. The name, page numbers, font colour and lock live in the workspace,
 * where later pages find them. The lock is still held on return, whether staging succeeded or not.
 */
#include "wizard/StageSkinFiles.h"

#include <filesystem>
#include <system_error>

#include "library/ArchiveCatalogue.h"
#include "platform/FileOps.h"
#include "platform/FileSearch.h"
#include "platform/PathResolve.h"
#include "platform/System.h"
#include "platform/Utf8Path.h"
#include "skin/AppFolders.h"
#include "skin/ArchiveLock.h"
#include "skin/ExistingSkinQuestion.h"
#include "skin/SkinFileList.h"
#include "skin/SkinFiles.h"
#include "skin/SkinLimits.h"
#include "skin/SkinNameRules.h"
#include "skin/SkinTransaction.h"
#include "wizard/ClearStagingFolder.h"
#include "wizard/StepCodes.h"

namespace wizard {

namespace {

using platform::Message;
using platform::MessageButtons;
using platform::MessageIcon;

// Staged (go on) unless the user keeps an archived skin of this name or it cannot be deleted
// whole; with DeleteNow its files are gone when Staged.
StageReport MayReplaceArchivedSkin(const skin::SkinWorkspace& workspace,
                                   platform::Prompter& prompter, OldSkin oldSkin) {
    // A fresh report already says Staged, so each bare return below means go on.
    StageReport report;
    if (skin::FilesOnly(skin::ArchiveSkinFiles(workspace.m_strAppDir, workspace.m_strSkinName))
            .empty())
        return report;
    // Any answer but Yes keeps the old skin. RefusalText has no words for OldSkinKept, so the
    // user, having just answered, sees no second box and the page simply opens again.
    if (prompter.Show(skin::ExistingSkinQuestion(workspace.m_strSkinName)) !=
        platform::MessageResult::Yes) {
        report.outcome = StageOutcome::OldSkinKept;
        return report;
    }
    // The archive stays untouched here; the Yes only permits the replacement that the caller makes
    // once the new skin is finished.
    if (oldSkin == OldSkin::ReplaceAtEnd)
        return report;
    const skin::ChangeReport deleted =
        library::RemoveSkinFilesWhole(workspace.m_strAppDir, workspace.m_strSkinName);
    if (deleted.Done())
        return report;
    report.outcome = StageOutcome::OldSkinStays;
    report.reason = skin::DescribeChangeFailure(deleted);
    return report;
}

// An empty staging folder: Staged, or why there is none.
StageReport PrepareStagingFolder(const std::string& appDir) {
    StageReport report;
    const std::string staging = appDir + std::string(skin::kStagingFolderName);
    if (!platform::PathExists(staging)) {
        report.why = platform::CreateFolder(staging);
        if (report.why != platform::FileResult::Ok) {
            report.outcome = StageOutcome::StagingNotMade;
            report.file = platform::ResolvePath(staging);
        }
        // A folder made just now holds nothing, so the emptying below is needed only for one that
        // was there before.
        return report;
    }
    // A result here names a file that would not go. Staging stops then, because a leftover of an
    // earlier build could otherwise end up among the new skin's files.
    if (const auto kept = DeleteStagedFiles(appDir)) {
        report.outcome = StageOutcome::StagingNotEmptied;
        report.file = skin::StagingFolder(appDir) + kept->name;
        report.why = kept->why;
    }
    return report;
}

// Starts the page list afresh at index 0 and drops the numbers past kMaxPages. PageReplaces reads
// this list, so it must be filled before the layout images are copied.
void StorePageNumbers(skin::SkinWorkspace& workspace, const std::vector<std::string>& pages) {
    workspace.m_nPageCount = 0;
    workspace.m_nPageIndex = 0;
    for (const std::string& page : pages) {
        if (workspace.m_nPageCount == skin::kMaxPages)
            break;
        workspace.m_aPageNumbers[static_cast<std::size_t>(workspace.m_nPageCount++)] = page;
    }
}

// Copies every file of the pattern to the staging folder as the skin name + its last six
// characters; template00.bmp of skin sunset becomes sunset00.bmp.
// The tail of a template file's name: its last six characters.
std::string TailOf(const std::string& name) {
    // The tail of template00.bmp is 00.bmp and that of text00.txt is 00.txt, which keeps page
    // number and extension together. A name of six characters or fewer is its own tail.
    return name.size() > 6 ? name.substr(name.size() - 6) : name;
}

// Whether the page written next will land on this layout image's staged name, so copying it would
// only be overwritten: only for the plain spelling, templateNN.bmp of one of the pages, with no
// other layout image whose staged name differs from it in letter case alone (the page would then
// land where the lookup in any case finds it).
bool PageReplaces(const skin::SkinWorkspace& workspace, const std::string& name,
                  const std::vector<platform::FoundEntry>& entries) {
    // The comparison is exact, letter case included: Template00.bmp is not taken for a page's
    // layout image and is therefore copied.
    bool isPage = false;
    for (int i = 0; i < workspace.m_nPageCount; ++i)
        isPage =
            isPage ||
            name == "template" + workspace.m_aPageNumbers[static_cast<std::size_t>(i)] + ".bmp";
    if (!isPage)
        return false;
    // Equal tails count as well as those differing in case: beside template100.bmp, whose tail is
    // also 00.bmp, template00.bmp is not left out.
    for (const platform::FoundEntry& other : entries)
        if (other.name != name && platform::EqualIgnoringCase(TailOf(other.name), TailOf(name)))
            return false;
    return true;
}

// Copies every file of the pattern to the staging folder as the skin name + its last six
// characters; template00.bmp of skin sunset becomes sunset00.bmp. With pagesFollow the layout
// images the pages replace are left out; folders are passed over. The first file that would not
// copy stops it: a skin without one of its template's files is not that skin.
StageReport StageTemplateFiles(const skin::SkinWorkspace& workspace, const std::string& pattern,
                               bool pagesFollow) {
    StageReport report;
    platform::FileSearch search(workspace.m_strTemplateDir + pattern);
    // The whole list is gathered before the first copy, since PageReplaces has to compare each
    // name with all the others.
    std::vector<platform::FoundEntry> entries;
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        if (!entry.isFolder)
            entries.push_back(entry);
    }
    for (const platform::FoundEntry& file : entries) {
        if (pagesFollow && PageReplaces(workspace, file.name, entries))
            continue;
        const platform::FileResult copied = platform::CopyFileReplacing(
            search.Folder() + file.name, skin::StagingFolder(workspace.m_strAppDir) +
                                             workspace.m_strSkinName + TailOf(file.name));
        // Files copied before the failure stay in the staging folder; PrepareStagingFolder clears
        // them when staging is tried again.
        if (copied != platform::FileResult::Ok) {
            report.outcome = StageOutcome::CopyFailed;
            report.file = search.Folder() + file.name;
            report.why = copied;
            return report;
        }
    }
    return report;
}

// Whether the staged page-00 text gave the font colour.
bool ReadStagedFontColor(skin::SkinWorkspace& workspace) {
    // Reads the staged copy, such as sunset00.txt, so the text files must have been copied first.
    // When it cannot be read, m_crFontColor keeps the value it had.
    auto prefix =
        platform::ReadFileStart(skin::PageFilePath(skin::StagingFolder(workspace.m_strAppDir),
                                                   workspace.m_strSkinName, "00", ".txt"),
                                skin::kFontColorPrefixLength);
    if (!prefix)
        return false;
    workspace.m_crFontColor = skin::ParseFontColor(*prefix);
    return true;
}

std::string StagingNotFolderText(const std::string& staging) {
    return "The staging folder \"" + staging +
           "\" is not a folder (a link or a file is in its place), so no skin can be built. Please "
           "remove it; it is made anew.";
}

std::string Because(platform::FileResult why) {
    return " (" + std::string(platform::DescribeFileResult(why)) + ")";
}

// The box for a report that stopped staging.
std::string RefusalText(const StageReport& report) {
    // The first three outcomes fall through to the empty text: Staged is no refusal, OldSkinKept
    // was the user's own choice, and StageMessages words OldSkinStays itself because that box
    // needs the skin's name.
    switch (report.outcome) {
        case StageOutcome::Staged:
        case StageOutcome::OldSkinKept:
        case StageOutcome::OldSkinStays:
            break;
        case StageOutcome::NoName:
            return "You must enter a name for your new skin";
        case StageOutcome::BadName:
        case StageOutcome::Locked:
            return report.reason;
        case StageOutcome::NoTemplate:
            return "No layout template is chosen. Templates are the folders inside the "
                   "\"templates\" folder beside the program.";
        case StageOutcome::NoMasks:
            return "The chosen template has no page masks (mask00.bmp ...), so no skin can be "
                   "built from it. Please choose another template.";
        case StageOutcome::StagingNotFolder:
            return StagingNotFolderText(report.file);
        case StageOutcome::StagingNotMade:
            return "The staging folder \"" + report.file + "\" cannot be made" +
                   Because(report.why) + ", so no skin can be built.";
        case StageOutcome::StagingNotEmptied:
            return "The staging folder cannot be emptied: \"" + report.file + "\"" +
                   Because(report.why) + ", so no skin can be built.";
        case StageOutcome::CopyFailed:
            return "The template file \"" + report.file +
                   "\" cannot be copied into the staging folder" + Because(report.why) +
                   ", so no skin can be built.";
    }
    return {};
}

}  // namespace

// The title is the name up to its last dot: mask07.bmp gives mask07 and so "07". The two
// characters are not checked to be digits, so mask7.bmp gives "k7". Folders that match the pattern
// are passed over.
std::vector<std::string> TemplatePageNumbers(const std::string& templateDir) {
    std::vector<std::string> pages;
    platform::FileSearch search(templateDir + "mask*.bmp");
    platform::FoundEntry entry;
    while (search.Next(entry)) {
        if (entry.isFolder)
            continue;
        const std::string title = entry.name.substr(0, entry.name.rfind('.'));
        pages.push_back(title.size() > 2 ? title.substr(title.size() - 2) : title);
    }
    return pages;
}

bool HoldStagingLock(skin::SkinWorkspace& workspace, std::string& problem) {
    // A lock already held counts as success and leaves problem alone, so a user who steps back and
    // presses "Continue" again is not stopped by the lock of their own run.
    if (!workspace.m_stagingLock)
        workspace.m_stagingLock = skin::LockArchive(workspace.m_strAppDir, problem);
    return workspace.m_stagingLock != nullptr;
}

// May be called with no lock held, as RunSkinWizard does after a run that never reached staging.
void ReleaseStagingLock(skin::SkinWorkspace& workspace) {
    workspace.m_stagingLock.reset();
}

std::optional<std::string> StagingFolderProblem(const std::string& appDir) {
    const std::string staging =
        platform::ResolvePath(appDir + std::string(skin::kStagingFolderName));
    std::error_code ec;
    // symlink_status looks at the entry itself and does not follow a link, so even a link to a
    // real folder is refused. A missing entry, or one whose status cannot be read, gives no
    // problem here.
    const std::filesystem::file_status status =
        std::filesystem::symlink_status(platform::PathFromUtf8(staging), ec);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status))
        return std::nullopt;
    return StagingNotFolderText(staging);
}

StageReport StageSkinFiles(skin::SkinWorkspace& workspace, const std::string& typedName,
                           platform::Prompter& prompter, bool pagesFollow, OldSkin oldSkin) {
    const auto stop = [](StageOutcome outcome, std::string file = {}, std::string reason = {}) {
        StageReport report;
        report.outcome = outcome;
        report.file = std::move(file);
        report.reason = std::move(reason);
        return report;
    };
    // Stored before any check, so the workspace keeps the typed name even when it is refused, and
    // StageAndTell can pass it on to StageMessages.
    workspace.m_strSkinName = typedName;
    if (workspace.m_strSkinName.empty())
        return stop(StageOutcome::NoName);
    if (auto problem = skin::SkinNameProblem(workspace.m_strSkinName))
        return stop(StageOutcome::BadName, {}, *problem);
    if (workspace.m_strTemplateDir.empty() || !platform::IsFolder(workspace.m_strTemplateDir))
        return stop(StageOutcome::NoTemplate, workspace.m_strTemplateDir);
    // The masks alone decide which pages exist; a layout image without a mask adds none.
    const std::vector<std::string> pages = TemplatePageNumbers(workspace.m_strTemplateDir);
    if (pages.empty())
        return stop(StageOutcome::NoMasks, workspace.m_strTemplateDir);
    std::string problem;
    // Taken before the question and the deletion, so that no other build holding this lock can
    // change the archive or the staging folder in between. The refusals below leave it held.
    if (!HoldStagingLock(workspace, problem))
        return stop(StageOutcome::Locked, {}, problem);
    if (StagingFolderProblem(workspace.m_strAppDir))
        return stop(
            StageOutcome::StagingNotFolder,
            platform::ResolvePath(workspace.m_strAppDir + std::string(skin::kStagingFolderName)));
    // Asked before the folder is emptied: a user who keeps the old skin also keeps whatever an
    // earlier build had staged.
    StageReport report = MayReplaceArchivedSkin(workspace, prompter, oldSkin);
    if (!report.Staged())
        return report;
    report = PrepareStagingFolder(workspace.m_strAppDir);
    if (report.Staged()) {
        // Must come before the copying, which asks PageReplaces about these numbers when
        // pagesFollow is set.
        StorePageNumbers(workspace, pages);
        report = StageTemplateFiles(workspace, "template*.bmp", pagesFollow);
    }
    // Passes false whatever the caller said: the pages that follow are bitmaps and replace no text
    // file.
    if (report.Staged())
        report = StageTemplateFiles(workspace, "text*.txt", false);
    if (!report.Staged())
        return report;
    // The full count, not the capped one, so that StageMessages can tell when pages are left out.
    // A missing font colour is only recorded and does not undo the staging.
    report.templatePages = pages.size();
    report.fontColorRead = ReadStagedFontColor(workspace);
    return report;
}

std::vector<platform::Message> StageMessages(const StageReport& report,
                                             const std::string& skinName) {
    std::vector<platform::Message> boxes;
    if (report.outcome == StageOutcome::OldSkinStays) {
        boxes.push_back(Message{
            "The old skin \"" + skinName + "\" could not be deleted from the skin archive (" +
                report.reason + "), so it is kept as it was and the new skin is not built.",
            "", MessageButtons::Ok, MessageIcon::Exclamation});
        return boxes;
    }
    // A refusal gives at most one box. The notices further down are for a staged skin only, and
    // both can appear, the page limit first.
    if (!report.Staged()) {
        if (std::string text = RefusalText(report); !text.empty())
            boxes.push_back(Message{text, "", MessageButtons::Ok, MessageIcon::None});
        return boxes;
    }
    if (report.templatePages > static_cast<std::size_t>(skin::kMaxPages))
        boxes.push_back(Message{"This template has " + std::to_string(report.templatePages) +
                                    " pages, but a skin holds at most " +
                                    std::to_string(skin::kMaxPages) + ". Only its first " +
                                    std::to_string(skin::kMaxPages) +
                                    " pages will be built from your picture.",
                                "", MessageButtons::Ok, MessageIcon::None});
    if (!report.fontColorRead)
        boxes.push_back(Message{"Can't extract font color from template00.txt", "",
                                MessageButtons::Ok, MessageIcon::None});
    return boxes;
}

std::int16_t StageAndTell(skin::SkinWorkspace& workspace, const std::string& typedName,
                          platform::Prompter& prompter) {
    // Uses the defaults: every layout image is copied, and an agreed deletion of the old skin
    // happens at once. Notices do not hold the wizard back, since only the outcome sets the step:
    // 1 moves on, while 0 makes the driver open the same page again.
    const StageReport report = StageSkinFiles(workspace, typedName, prompter);
    for (const platform::Message& box : StageMessages(report, workspace.m_strSkinName))
        prompter.Show(box);
    return report.Step();
}

}  // namespace wizard
