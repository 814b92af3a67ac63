/*
 * Moves skins in and out of the archive as zips and checks an archived skin against a device
 * target. Each setup function binds an options object to its subcommand; during the parse the
 * callback passes it, with the common options, to a Run function and stores the result as the exit
 * code. The Run functions leave the work to the library and decide what goes to standard output,
 * what to standard error and which code is returned. ReportNotImported words the failed imports
 * and is open to other commands as well.
 */
#include "cli/ShareCommands.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/DeviceTarget.h"
#include "library/CheckSkin.h"
#include "library/ContrastWarnings.h"
#include "library/ImportSkinZip.h"
#include "library/SkinZip.h"
#include "platform/FileOps.h"
#include "platform/OutputFile.h"
#include "skin/SkinFileList.h"

namespace cli {
namespace {

struct ExportOptions {
    std::string skin;
    std::string output;  // empty: NAME.skin.zip in the current folder
};

// The checks run before ExportSkinZip, so a refused output leaves the archive unread and nothing
// written.
int RunExport(const ExportOptions& options, const CommonOptions& common) {
    // With no -o, a skin named Blue goes to Blue.skin.zip, relative to the current folder.
    const std::string output = options.output.empty() ? options.skin + ".skin.zip" : options.output;
    // Only the default name is held back when the file exists: the user did not type it and may
    // not expect a file there. A path given with -o goes on without needing --yes.
    if (options.output.empty() && platform::PathExists(output) && !common.yes)
        return ReportFailure(output,
                             "is already there; replace it with --yes or name another "
                             "file with -o");
    if (RefusesBinaryOnTerminal(output))
        return kExitFailure;
    const std::string appDir = AppDirOf(common);
    // A refusal names the entry at fault and the reason; none means the export went through. The
    // count printed afterwards comes from listing the archive skin again, not from the zip.
    if (const auto refusal = library::ExportSkinZip(appDir, options.skin, output))
        return ReportFailure(refusal->entry, refusal->reason);
    // The zip alone on standard output; the summary goes with the messages then.
    std::fprintf(platform::IsStandardOutput(output) ? stderr : stdout,
                 "Exported %s to %s (%zu files)\n", TerminalSafe(options.skin).c_str(),
                 TerminalSafe(output).c_str(),
                 skin::FilesOnly(skin::ArchiveSkinFiles(appDir, options.skin)).size());
    return kExitOk;
}

struct ImportOptions {
    std::string zip;
    std::string name;
};

int RunImport(const ImportOptions& options, const CommonOptions& common) {
    // The prompter outlives the import because ReportNotImported asks it whether a question went
    // unanswered, which changes the advice given.
    CliPrompter prompter(common.yes, false);
    const library::ImportReport report =
        library::ImportSkinZip(AppDirOf(common), options.zip, options.name, prompter);
    // The report's own skin name is printed, since --name may have replaced the one in the zip.
    switch (report.outcome) {
        case library::ImportOutcome::Imported:
            std::printf("Imported %s (%zu files)\n", TerminalSafe(report.skinName).c_str(),
                        report.files.size());
            return kExitOk;
        default:
            return ReportNotImported(report, prompter, "nothing was imported");
    }
}

struct CheckOptions {
    std::string skin;
    CardOption card;
    bool json = false;
};

// Problems alone decide the exit code, with --json as without it; a skin that has only warnings
// still returns success.
int RunCheck(const CheckOptions& options, const CommonOptions& common) {
    const std::string appDir = AppDirOf(common);
    const std::optional<DeviceTarget> target = OpenDeviceTarget(appDir, options.card);
    if (!target)
        return kExitFailure;
    const std::vector<std::string> problems =
        library::CheckSkin(appDir, options.skin, target->folder, *target->link);
    // Text hard to read does not stop the skin from working.
    const std::vector<std::string> warnings = library::ContrastWarnings(appDir, options.skin);
    // JSON puts both lists into one object on standard output. As text, problems go to standard
    // output and warnings to standard error, so a script reading the output sees problems or the
    // ready line.
    if (options.json) {
        PrintJson({{"skin", options.skin},
                   {"folder", target->folder},
                   {"problems", problems},
                   {"warnings", warnings}});
    } else {
        for (const std::string& problem : problems)
            std::printf("%s\n", TerminalSafe(problem).c_str());
        for (const std::string& warning : warnings)
            std::fprintf(stderr, "paltrune-cli: warning: %s\n", TerminalSafe(warning).c_str());
        if (problems.empty())
            std::printf("%s is ready for the BE300\n", TerminalSafe(options.skin).c_str());
    }
    return problems.empty() ? kExitOk : kExitFailure;
}

}  // namespace

void SetupExport(CLI::App& app, Invocation& invocation) {
    auto options = std::make_shared<ExportOptions>();
    CLI::App* sub =
        app.add_subcommand("export", "Write every file of an archive skin into one zip");
    sub->add_option("NAME", options->skin, "Skin name, as listed by the archive")->required();
    sub->add_option("-o,--output", options->output,
                    "The zip to write (default: NAME.skin.zip here; - for standard output)");
    sub->callback(
        [options, &invocation] { invocation.exitCode = RunExport(*options, invocation.common); });
}

void SetupImport(CLI::App& app, Invocation& invocation) {
    auto options = std::make_shared<ImportOptions>();
    CLI::App* sub = app.add_subcommand(
        "import",
        "Bring a skin zip into the archive; it is checked whole before anything is "
        "written");
    sub->add_option("FILE", options->zip, "The skin zip")->required();
    sub->add_option("--name", options->name, "Archive the skin under this name instead");
    sub->callback(
        [options, &invocation] { invocation.exitCode = RunImport(*options, invocation.common); });
}

void SetupCheck(CLI::App& app, Invocation& invocation) {
    auto options = std::make_shared<CheckOptions>();
    CLI::App* sub = app.add_subcommand(
        "check", "Check an archive skin as a transfer would: exit 0 when sound, 1 with the list");
    sub->add_option("NAME", options->skin, "Skin name, as listed by the archive")->required();
    sub->add_option("--card", options->card.path,
                    "Check for the storage card (the CF card found, or the one at PATH)")
        ->expected(0, 1)
        ->type_name("[PATH]");
    sub->add_flag("--json", options->json, "Print the result as one JSON object");
    // The path alone cannot tell a bare --card from none, as it is empty in both cases, so the
    // option's count is read once parsing is done. "check Blue --card" gives given true with an
    // empty path; "check Blue" gives given false.
    sub->callback([options, sub, &invocation] {
        options->card.given = sub->count("--card") > 0;
        invocation.exitCode = RunCheck(*options, invocation.common);
    });
}

// Not to be called for an import that succeeded: every outcome but Kept and OtherName ends at the
// last return, which reads the refusal without testing for it. The text in nothingDone is used
// there only, not for a skin that was kept.
int ReportNotImported(const library::ImportReport& report, const CliPrompter& prompter,
                      std::string_view nothingDone) {
    switch (report.outcome) {
        case library::ImportOutcome::Kept:
        case library::ImportOutcome::OtherName:  // not offered here: --name is
            return ReportFailure(report.skinName,
                                 prompter.Unanswered()
                                     ? "a skin of that name is in the archive; replace it with "
                                       "--yes or choose another with --name"
                                     : "a skin of that name is in the archive and was kept");
        case library::ImportOutcome::Imported:
        case library::ImportOutcome::Refused:
            break;
    }
    return ReportFailure(report.refusal->entry,
                         report.refusal->reason + "; " + std::string(nothingDone));
}

}  // namespace cli
