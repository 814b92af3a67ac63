#pragma once
// The template page's "Continue": checks the typed name, offers to delete an archived skin of that
// name, prepares an empty staging folder, records the template's page numbers, stages its layout
// images and page text files under the skin's name and reads the starting font colour.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileOps.h"
#include "platform/Prompter.h"
#include "skin/ArchiveLock.h"
#include "skin/SkinWorkspace.h"
#include "wizard/StepCodes.h"
#include "wizard/TemplateList.h"

namespace wizard {

// How staging ended: the skin is staged, or why the page must open again.
enum class [[nodiscard]] StageOutcome : std::uint8_t{
    Staged,
    NoName,             // the typed name is empty
    BadName,            // not one literal file name; reason says why
    NoTemplate,         // no template folder is chosen (file: the folder looked for, if any)
    NoMasks,            // the template has no mask*.bmp (file: the template folder)
    Locked,             // another change holds the archive, or its lock cannot be taken (reason)
    StagingNotFolder,   // a link or a file in the staging folder's place (file)
    StagingNotMade,     // the staging folder cannot be created (file, why)
    StagingNotEmptied,  // a file of an earlier build will not leave it (file, why)
    OldSkinKept,        // the user keeps the archived skin of the name, or nobody could be asked
    OldSkinStays,       // the archived skin cannot be deleted whole; it is kept (reason)
    CopyFailed,         // a template file will not copy into the staging folder (file, why)
};

struct [[nodiscard]] StageReport {
    StageOutcome outcome = StageOutcome::Staged;
    std::string file;    // the file or folder concerned, when there is one
    std::string reason;  // BadName, Locked and OldSkinStays: the words for it
    platform::FileResult why = platform::FileResult::Ok;
    std::size_t templatePages = 0;  // mask files found; only the first kMaxPages are built
    bool fontColorRead = false;     // false: the staged page-00 text gave none, the colour is kept

    bool Staged() const { return outcome == StageOutcome::Staged; }
    std::int16_t Step() const { return Staged() ? StepNext : StepStay; }
};

// Stages the skin, or says why not: no name, a name that cannot be one literal file name, no
// usable template (no template folder chosen, or one without mask*.bmp files), or an archived skin
// of that name the user keeps. A template of more than kMaxPages masks builds the first kMaxPages
// pages. pagesFollow: the caller writes every page next, before anything else reads the staging
// folder, and gives up on the skin when a write fails (the command line): the layout images those
// pages replace are then not copied first. The staged files come out the same. A template file
// that will not copy, or a staging folder that cannot be made or emptied, stops it. Only the
// existing-skin question goes to prompter; StageMessages gives the rest in words.
//
// Staging holds the staging folder's lock in the workspace (another build in the app folder stops
// it); ClearStagingFolder's caller releases it. A staging folder that is a link or anything but a
// real folder is refused. With OldSkin::DeleteNow (the wizard, as the user was told) an archived
// skin of the name is deleted at once, all of it or, when one of its files will not go, none;
// with OldSkin::ReplaceAtEnd (the command line) it stays until ReplaceArchivedSkin puts the
// finished skin in its place.
enum class OldSkin { DeleteNow, ReplaceAtEnd };
StageReport StageSkinFiles(skin::SkinWorkspace& workspace, const std::string& typedName,
                           platform::Prompter& prompter, bool pagesFollow = false,
                           OldSkin oldSkin = OldSkin::DeleteNow);

// The template page's boxes for a report, in order: why it stopped, or a staged skin's notices
// (pages over kMaxPages, no font colour). Empty when there is nothing to say.
std::vector<platform::Message> StageMessages(const StageReport& report,
                                             const std::string& skinName);

// The template page's "Continue": stages, shows StageMessages, and gives the step.
std::int16_t StageAndTell(skin::SkinWorkspace& workspace, const std::string& typedName,
                          platform::Prompter& prompter);

// The text when another change holds the archive and the staging folder of this app folder.
using skin::kBuildRunningText;

// Takes the archive's lock (skin::LockArchive), which covers the staging folder, into the
// workspace unless it holds it; false, with the text to show, when another build holds it or it
// cannot be taken.
bool HoldStagingLock(skin::SkinWorkspace& workspace, std::string& problem);
void ReleaseStagingLock(skin::SkinWorkspace& workspace);

// Why the staging folder cannot be used: something other than a real folder (a symbolic link, a
// file) in its place. Nothing when it is a folder or missing.
[[nodiscard]] std::optional<std::string> StagingFolderProblem(const std::string& appDir);

// The page numbers of a template folder: the last two characters of every mask*.bmp file's
// title, in search order, all of them (not capped).
std::vector<std::string> TemplatePageNumbers(const std::string& templateDir);

}  // namespace wizard
