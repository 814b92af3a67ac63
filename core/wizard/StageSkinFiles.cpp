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

void Tell(platform::Prompter& prompter, const std::string& text) {
    prompter.Show(Message{text, "", MessageButtons::Ok, MessageIcon::None});
}

// False when the user keeps an archived skin of this name, or when it cannot be deleted whole;
// with DeleteNow its files are gone when true.
bool MayReplaceArchivedSkin(const skin::SkinWorkspace& workspace, platform::Prompter& prompter,
                            OldSkin oldSkin) {
    if (skin::FilesOnly(skin::ArchiveSkinFiles(workspace.m_strAppDir, workspace.m_strSkinName))
            .empty())
        return true;
    if (prompter.Show(skin::ExistingSkinQuestion(workspace.m_strSkinName)) !=
        platform::MessageResult::Yes)
        return false;
    if (oldSkin == OldSkin::ReplaceAtEnd)
        return true;
    const skin::ChangeReport deleted =
        library::RemoveSkinFilesWhole(workspace.m_strAppDir, workspace.m_strSkinName);
    if (deleted.Done())
        return true;
    prompter.Show({"The old skin \"" + workspace.m_strSkinName +
                       "\" could not be deleted from the skin archive (" +
                       skin::DescribeChangeFailure(deleted) +
                       "), so it is kept as it was and the new skin is not built.",
                   "", MessageButtons::Ok, MessageIcon::Exclamation});
    return false;
}

// An empty staging folder, or why there is none.
std::optional<std::string> PrepareStagingFolder(const std::string& appDir) {
    const std::string staging = appDir + std::string(skin::kStagingFolderName);
    if (!platform::PathExists(staging)) {
        const platform::FileResult made = platform::CreateFolder(staging);
        if (made == platform::FileResult::Ok)
            return std::nullopt;
        return "The staging folder \"" + platform::ResolvePath(staging) + "\" cannot be made (" +
               std::string(platform::DescribeFileResult(made)) + "), so no skin can be built.";
    }
    if (const auto kept = DeleteStagedFiles(appDir))
        return "The staging folder \"" + platform::ResolvePath(staging) +
               "\" cannot be emptied: " + kept->name + " (" +
               std::string(platform::DescribeFileResult(kept->why)) + "), so no skin can be built.";
    return std::nullopt;
}

void StorePageNumbers(skin::SkinWorkspace& workspace, const std::vector<std::string>& pages,
                      platform::Prompter& prompter) {
    workspace.m_nPageCount = 0;
    workspace.m_nPageIndex = 0;
    for (const std::string& page : pages) {
        if (workspace.m_nPageCount == skin::kMaxPages)
            break;
        workspace.m_aPageNumbers[static_cast<std::size_t>(workspace.m_nPageCount++)] = page;
    }
    if (pages.size() > static_cast<std::size_t>(skin::kMaxPages))
        Tell(prompter, "This template has " + std::to_string(pages.size()) +
                           " pages, but a skin holds at most " + std::to_string(skin::kMaxPages) +
                           ". Only its first " + std::to_string(skin::kMaxPages) +
                           " pages will be built from your picture.");
}

// Copies every file of the pattern to the staging folder as the skin name + its last six
// characters; template00.bmp of skin sunset becomes sunset00.bmp.
// The tail of a template file's name: its last six characters.
std::string TailOf(const std::string& name) {
    return name.size() > 6 ? name.substr(name.size() - 6) : name;
}

// Whether the page written next will land on this layout image's staged name, so copying it would
// only be overwritten: only for the plain spelling, templateNN.bmp of one of the pages, with no
// other layout image whose staged name differs from it in letter case alone (the page would then
// land where the lookup in any case finds it).
bool PageReplaces(const skin::SkinWorkspace& workspace, const std::string& name,
                  const std::vector<platform::FoundEntry>& entries) {
    bool isPage = false;
    for (int i = 0; i < workspace.m_nPageCount; ++i)
        isPage =
            isPage ||
            name == "template" + workspace.m_aPageNumbers[static_cast<std::size_t>(i)] + ".bmp";
    if (!isPage)
        return false;
    for (const platform::FoundEntry& other : entries)
        if (other.name != name && platform::EqualIgnoringCase(TailOf(other.name), TailOf(name)))
            return false;
    return true;
}

// Copies every file of the pattern to the staging folder as the skin name + its last six
// characters; template00.bmp of skin sunset becomes sunset00.bmp. With pagesFollow the layout
// images the pages replace are left out; folders are passed over. The first file that would not
// copy stops it: a skin without one of its template's files is not that skin.
std::optional<std::string> StageTemplateFiles(const skin::SkinWorkspace& workspace,
                                              const std::string& pattern, bool pagesFollow) {
    platform::FileSearch search(workspace.m_strTemplateDir + pattern);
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
        if (copied != platform::FileResult::Ok)
            return "The template file \"" + search.Folder() + file.name +
                   "\" cannot be copied into the staging folder (" +
                   std::string(platform::DescribeFileResult(copied)) +
                   "), so no skin can be built.";
    }
    return std::nullopt;
}

void ReadStagedFontColor(skin::SkinWorkspace& workspace, platform::Prompter& prompter) {
    auto prefix =
        platform::ReadFileStart(skin::PageFilePath(skin::StagingFolder(workspace.m_strAppDir),
                                                   workspace.m_strSkinName, "00", ".txt"),
                                skin::kFontColorPrefixLength);
    if (!prefix) {
        Tell(prompter, "Can't extract font color from template00.txt");
        return;
    }
    workspace.m_crFontColor = skin::ParseFontColor(*prefix);
}

}  // namespace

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
    if (!workspace.m_pStagingLock)
        workspace.m_pStagingLock = skin::LockArchive(workspace.m_strAppDir, problem);
    return workspace.m_pStagingLock != nullptr;
}

void ReleaseStagingLock(skin::SkinWorkspace& workspace) {
    workspace.m_pStagingLock.reset();
}

std::optional<std::string> StagingFolderProblem(const std::string& appDir) {
    const std::string staging =
        platform::ResolvePath(appDir + std::string(skin::kStagingFolderName));
    std::error_code ec;
    const std::filesystem::file_status status =
        std::filesystem::symlink_status(platform::PathFromUtf8(staging), ec);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status))
        return std::nullopt;
    return "The staging folder \"" + staging +
           "\" is not a folder (a link or a file is in its place), so no skin can be built. Please "
           "remove it; it is made anew.";
}

std::int16_t StageSkinFiles(skin::SkinWorkspace& workspace, const std::string& typedName,
                            platform::Prompter& prompter, bool pagesFollow, OldSkin oldSkin) {
    workspace.m_strSkinName = typedName;
    if (workspace.m_strSkinName.empty()) {
        Tell(prompter, "You must enter a name for your new skin");
        return wizard::StepStay;
    }
    if (auto problem = skin::SkinNameProblem(workspace.m_strSkinName)) {
        Tell(prompter, *problem);
        return wizard::StepStay;
    }
    if (workspace.m_strTemplateDir.empty() || !platform::IsFolder(workspace.m_strTemplateDir)) {
        Tell(prompter,
             "No layout template is chosen. Templates are the folders inside the "
             "\"templates\" folder beside the program.");
        return wizard::StepStay;
    }
    const std::vector<std::string> pages = TemplatePageNumbers(workspace.m_strTemplateDir);
    if (pages.empty()) {
        Tell(prompter,
             "The chosen template has no page masks (mask00.bmp ...), so no skin can be "
             "built from it. Please choose another template.");
        return wizard::StepStay;
    }
    std::string problem;
    if (!HoldStagingLock(workspace, problem)) {
        Tell(prompter, problem);
        return wizard::StepStay;
    }
    if (auto staging = StagingFolderProblem(workspace.m_strAppDir)) {
        Tell(prompter, *staging);
        return wizard::StepStay;
    }
    if (!MayReplaceArchivedSkin(workspace, prompter, oldSkin))
        return wizard::StepStay;

    if (auto unusable = PrepareStagingFolder(workspace.m_strAppDir)) {
        Tell(prompter, *unusable);
        return wizard::StepStay;
    }
    StorePageNumbers(workspace, pages, prompter);
    if (auto uncopied = StageTemplateFiles(workspace, "template*.bmp", pagesFollow)) {
        Tell(prompter, *uncopied);
        return wizard::StepStay;
    }
    if (auto uncopied = StageTemplateFiles(workspace, "text*.txt", false)) {
        Tell(prompter, *uncopied);
        return wizard::StepStay;
    }
    ReadStagedFontColor(workspace, prompter);
    return wizard::StepNext;
}

}  // namespace wizard
