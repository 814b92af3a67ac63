/*
 * Brings a skin into the archive from a zip or from content another reader has already checked.
 * ImportSkinZip checks the new name, reads the zip and passes the result to ImportSkinContent,
 * which renames the files, takes the archive lock, asks about an existing skin and has
 * PlaceSkinFiles write. The report starts as Refused and becomes Imported only after the placing
 * succeeded, so an early return needs to give only its reason.
 */
#include "library/ImportSkinZip.h"

#include "library/PlaceSkinFiles.h"
#include "platform/FileOps.h"
#include "platform/PathResolve.h"
#include "skin/AppFolders.h"
#include "skin/ArchiveLock.h"
#include "skin/ExistingSkinQuestion.h"
#include "skin/SkinFileList.h"
#include "skin/SkinNameRules.h"

namespace library {

ImportReport ImportSkinZip(const std::string& appDir, const std::string& zipPath,
                           const std::string& newName, platform::Prompter& prompter,
                           bool offerOtherName) {
    ImportReport report;
    if (!newName.empty()) {
        if (auto problem = skin::SkinNameProblem(newName)) {
            report.refusal = ZipRefusal{newName, *problem};
            return report;
        }
    }
    SkinZipRead read = ReadSkinZip(zipPath);
    if (read.refusal) {
        report.refusal = std::move(read.refusal);
        return report;
    }
    return ImportSkinContent(appDir, std::move(read.content), newName, prompter, offerOtherName,
                             zipPath);
}

ImportReport ImportSkinContent(const std::string& appDir, SkinZipContent content,
                               const std::string& newName, platform::Prompter& prompter,
                               bool offerOtherName, const std::string& source,
                               skin::FolderFiles* archiveFiles) {
    ImportReport report;
    // The names are collected during the renaming, before anything is placed, so a refusal has to
    // clear them. skinName stays as it was set.
    const auto refuse = [&report](std::string entry, std::string reason) {
        report.refusal = ZipRefusal{std::move(entry), std::move(reason)};
        report.files.clear();
        return report;
    };
    const std::string& oldName = content.skinName;
    report.skinName = newName.empty() ? oldName : newName;
    // One spelling for every file: the pages keep their numbers and extensions.
    for (SkinZipFile& file : content.files) {
        // Cuts the old skin name off by length, so each file name must begin with it in some
        // spelling; a shorter name would make substr throw. With skin "Blue" and new name "Red",
        // "BLUE05.BMP" becomes "Red05.BMP". Without a new name it becomes "Blue05.BMP".
        file.name = report.skinName + file.name.substr(oldName.size());
        // A new name meets the page number: "COM" and "1.bmp" make a name Windows keeps.
        if (auto problem = skin::FileNameProblem(file.name))
            return refuse(file.name, *problem);
        report.files.push_back(file.name);
    }
    const std::string archive = platform::ResolvePath(skin::ArchiveFolder(appDir));
    if (!platform::IsFolder(archive))
        return refuse(source, "there is no archive folder at " + archive);
    // Held from the question on, so the skin the user agreed to replace is the one replaced.
    std::string busy;
    // A local, so the lock lasts until the function returns, through the question and the placing.
    // When it cannot be had, busy gives the reason.
    const auto lock = skin::LockArchive(appDir, busy);
    if (!lock)
        return refuse(source, busy);
    if (!skin::FilesOnly(skin::ArchiveSkinFiles(appDir, report.skinName)).empty()) {
        const platform::MessageResult answer =
            prompter.Show(offerOtherName ? ExistingSkinImportQuestion(report.skinName)
                                         : skin::ExistingSkinQuestion(report.skinName,
                                                                      /*defaultNo=*/true));
        // Only Yes goes on to the placing. Rename is reported as OtherName, since no new name is
        // asked for here; any other answer counts as keeping the old skin. files is cleared
        // because nothing was placed.
        if (answer != platform::MessageResult::Yes) {
            report.outcome = answer == platform::MessageResult::Rename ? ImportOutcome::OtherName
                                                                       : ImportOutcome::Kept;
            report.files.clear();
            return report;
        }
    }
    const auto problem = archiveFiles
                             ? PlaceSkinFiles(appDir, report.skinName, content.files, *archiveFiles)
                             : PlaceSkinFiles(appDir, report.skinName, content.files);
    if (problem)
        return refuse(source, *problem);
    report.outcome = ImportOutcome::Imported;
    return report;
}

// ImportSkinContent takes Yes from this message as "replace" and Rename as "another name".
platform::Message ExistingSkinImportQuestion(const std::string& skinName) {
    return {"The skin named \"" + skinName +
                "\" already exists in the skin Archive.\nReplace it, import the new one under "
                "another name, or cancel?",
            "Import Skin", platform::MessageButtons::ReplaceRenameCancel,
            platform::MessageIcon::None, /*defaultNo=*/true};
}

platform::Message ImportRefusalMessage(const ZipRefusal& refusal) {
    return {"The skin cannot be imported.\n\n" + refusal.entry + ": " + refusal.reason, "",
            platform::MessageButtons::Ok, platform::MessageIcon::Exclamation};
}

}  // namespace library
