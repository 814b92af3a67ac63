/*
 * Removes every file of one archived skin, either for good or to the desktop's trash, after a
 * confirmation. SetupDelete binds the name and the flag, and its callback runs RunDelete with the
 * common options. RunDelete lists the skin's files, asks, and only then calls the library function
 * that changes the archive.
 */
#include "cli/DeleteCommand.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/InterruptScope.h"
#include "library/ArchiveCatalogue.h"
#include "skin/AppFolders.h"
#include "skin/SkinFileList.h"

namespace cli {
namespace {

struct DeleteOptions {
    std::string skin;
    bool trash = false;
};

int RunDelete(const DeleteOptions& options, const CommonOptions& common) {
    const std::string appDir = AppDirOf(common);
    // Listed before the question so that an unknown name fails without asking. The same count
    // serves the question and the closing message.
    const std::vector<skin::SkinFile> files =
        skin::FilesOnly(skin::ArchiveSkinFiles(appDir, options.skin));
    if (files.empty())
        return ReportFailure(options.skin, "no skin of that name in the archive");
    const std::string count = std::to_string(files.size()) + " files";
    const std::string question =
        options.trash ? "Move skin \"" + options.skin + "\" (" + count + ") to the trash?"
                      : "Delete skin \"" + options.skin + "\" (" + count +
                            ") from the archive? It will no longer be available for download.";
    // The question goes to stderr, which leaves stdout to the result line. NotAsked is kept apart
    // from No so that a script learns about --yes.
    switch (AskYesNo(question, common.yes, StdinIsTerminal(), std::cin, stderr)) {
        case Answer::Yes:
            break;
        case Answer::No:
            return ReportFailure(options.skin, "not deleted");
        case Answer::NotAsked:
            return ReportFailure(options.skin,
                                 "not deleted: confirm with --yes when not at a terminal");
    }
    if (options.trash) {
        // The library calls return a problem or nothing, so an empty result means success.
        if (const auto problem = library::TrashArchiveSkinFiles(appDir, options.skin))
            return ReportFailure(*problem);
        std::printf("%s\n", TerminalSafe(library::TrashedText(options.skin, files.size())).c_str());
        return kExitOk;
    }
    if (const auto problem = library::DeleteArchiveSkinFiles(appDir, options.skin))
        return ReportFailure(*problem);
    std::printf("Deleted %s (%zu files)\n", TerminalSafe(options.skin).c_str(), files.size());
    return kExitOk;
}

}  // namespace

void SetupDelete(CLI::App& app, Invocation& invocation) {
    auto options = std::make_shared<DeleteOptions>();
    CLI::App* sub = app.add_subcommand("delete", "Delete every file of a skin from the archive");
    sub->add_option("NAME", options->skin, "Skin name")->required();
    sub->add_flag("--trash", options->trash,
                  "Move the files to the desktop's trash (whence they can be put back) instead");
    // The callback holds the options by shared pointer but the Invocation by reference, so the
    // Invocation must outlive the parsing.
    sub->callback(
        [options, &invocation] { invocation.exitCode = RunDelete(*options, invocation.common); });
}

}  // namespace cli
