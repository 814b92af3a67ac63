#pragma once
// The template page's "Continue": checks the typed name, offers to delete an archived skin of that
// name, prepares an empty staging folder, records the template's page numbers, stages its layout
// images and page text files under the skin's name and reads the starting font colour.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Prompter.h"
#include "skin/ArchiveLock.h"
#include "skin/SkinWorkspace.h"
#include "wizard/StepCodes.h"
#include "wizard/TemplateList.h"

namespace wizard {

// Returns StepNext when the skin is staged, StepStay when the page must open again: no name, a
// name that cannot be one literal file name (told with the reason), no usable template (no
// template folder chosen, or one without mask*.bmp files: told), or an archived skin of that
// name the user keeps. A template of more than kMaxPages masks builds the first kMaxPages pages
// and says so. pagesFollow: the caller writes every page next, before anything else reads the
// staging folder, and gives up on the skin when a write fails (the command line): the layout
// images those pages replace are then not copied first. The staged files come out the same.
//
// Staging holds the staging folder's lock in the workspace (another build in the app folder is
// told and StepStay); ClearStagingFolder's caller releases it. A staging folder that is a link or
// anything but a real folder is refused, named. With OldSkin::DeleteNow (the wizard, as the user
// was told) an archived skin of the name is deleted at once, all of it or, when one of its files
// will not go, none (told with the reason, StepStay); with OldSkin::ReplaceAtEnd (the command
// line) it stays until ReplaceArchivedSkin puts the finished skin in its place.
enum class OldSkin { DeleteNow, ReplaceAtEnd };
std::int16_t StageSkinFiles(skin::SkinWorkspace& workspace, const std::string& typedName,
                            platform::Prompter& prompter, bool pagesFollow = false,
                            OldSkin oldSkin = OldSkin::DeleteNow);

// The text when another change holds the archive and the staging folder of this app folder.
using skin::kBuildRunningText;

// Takes the archive's lock (skin::LockArchive), which covers the staging folder, into the
// workspace unless it holds it; false, with the text to show, when another build holds it or it
// cannot be taken.
bool HoldStagingLock(skin::SkinWorkspace& workspace, std::string& problem);
void ReleaseStagingLock(skin::SkinWorkspace& workspace);

// Why the staging folder cannot be used: something other than a real folder (a symbolic link, a
// file) in its place. Nothing when it is a folder or missing.
std::optional<std::string> StagingFolderProblem(const std::string& appDir);

// The page numbers of a template folder: the last two characters of every mask*.bmp file's
// title, in search order, all of them (not capped).
std::vector<std::string> TemplatePageNumbers(const std::string& templateDir);

}  // namespace wizard
