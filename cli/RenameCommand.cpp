/*
 * Renames an archived skin by handing both names to library::RenameArchiveSkin; its answer, a
 * message on failure and nothing on success, decides the exit code left in the invocation.
 */
#include "cli/RenameCommand.h"

#include <cstdio>
#include <memory>
#include <string>

#include "library/RenameArchiveSkin.h"

namespace cli {
namespace {

struct RenameOptions {
    std::string from;
    std::string to;
};

int RunRename(const RenameOptions& options, const CommonOptions& common) {
    if (const auto message = library::RenameArchiveSkin(AppDirOf(common), options.from, options.to))
        return ReportFailure(*message);
    std::printf("Renamed %s to %s\n", TerminalSafe(options.from).c_str(),
                TerminalSafe(options.to).c_str());
    return kExitOk;
}

}  // namespace

void SetupRename(CLI::App& app, Invocation& invocation) {
    // Held by shared_ptr because the parser fills it and the callback reads it after this function
    // has returned.
    auto options = std::make_shared<RenameOptions>();
    CLI::App* sub =
        app.add_subcommand("rename", "Give every file of an archived skin a new skin name");
    sub->add_option("OLD", options->from, "The skin's name")->required();
    sub->add_option("NEW", options->to, "Its new name")->required();
    sub->callback(
        [options, &invocation] { invocation.exitCode = RunRename(*options, invocation.common); });
}

}  // namespace cli
