#include "cli/ListCommand.h"

#include <cstdio>

#include "skin/SkinWorkspace.h"
#include "library/ArchiveCatalogue.h"
#include "platform/ListModel.h"

namespace cli {

CLI::App* SetupList(CLI::App& app, ListOptions& options) {
    CLI::App* sub = app.add_subcommand("list", "List the skins of the archive");
    sub->add_flag("--json", options.json, "Print a JSON array of skin names");
    return sub;
}

int RunList(const ListOptions& options, const CommonOptions& common) {
    skin::SkinWorkspace workspace;
    workspace.m_strAppDir = AppDirOf(common);
    platform::SortedStringList skins;
    library::ListArchiveSkins(workspace, skins);
    if (options.json) {
        PrintJson(skins.Entries());
        return kExitOk;
    }
    for (const std::string& name : skins.Entries())
        std::printf("%s\n", TerminalSafe(name).c_str());
    return kExitOk;
}

}  // namespace cli
