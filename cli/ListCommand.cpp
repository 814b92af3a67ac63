/*
 * Prints the archive's skin names, one to a line or as JSON, from a list that ListArchiveSkins
 * fills through a workspace made just for this call.
 */
#include "cli/ListCommand.h"

#include <cstdio>
#include <memory>

#include "library/ArchiveCatalogue.h"
#include "platform/ListModel.h"
#include "skin/SkinWorkspace.h"

namespace cli {
namespace {

struct ListOptions {
    bool json = false;
};

int RunList(const ListOptions& options, const CommonOptions& common) {
    skin::SkinWorkspace workspace;
    // The workspace must know the app folder before the listing, which is given no other path.
    workspace.m_strAppDir = AppDirOf(common);
    platform::SortedStringList skins;
    library::ListArchiveSkins(workspace, skins);
    if (options.json) {
        // JSON gets the names as listed; only the plain lines below go through TerminalSafe. An
        // empty archive is no error in either form.
        PrintJson(skins.Entries());
        return kExitOk;
    }
    for (const std::string& name : skins.Entries())
        std::printf("%s\n", TerminalSafe(name).c_str());
    return kExitOk;
}

}  // namespace

void SetupList(CLI::App& app, Invocation& invocation) {
    auto options = std::make_shared<ListOptions>();
    CLI::App* sub = app.add_subcommand("list", "List the skins of the archive");
    sub->add_flag("--json", options->json, "Print a JSON array of skin names");
    sub->callback(
        [options, &invocation] { invocation.exitCode = RunList(*options, invocation.common); });
}

}  // namespace cli
