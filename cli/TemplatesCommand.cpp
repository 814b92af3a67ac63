/*
 * Lists the layout templates with their page numbers, as one text line each or as a single JSON
 * array. The template list is filled first, then each name is resolved to its folder and that
 * folder's pages are read.
 */
#include "cli/TemplatesCommand.h"

#include <cstdio>
#include <memory>

#include "platform/ListModel.h"
#include "wizard/StageSkinFiles.h"
#include "wizard/TemplateList.h"

namespace cli {
namespace {

struct TemplatesOptions {
    bool json = false;
};

int RunTemplates(const TemplatesOptions& options, const CommonOptions& common) {
    const std::string appDir = AppDirOf(common);
    platform::SortedStringList templates;
    const std::string sharedDir = SharedDirOf(common);
    // The same shared folder goes to the listing and to TemplateDirOf below, so that a listed name
    // is looked up among the same places.
    wizard::ListTemplates(appDir, templates, sharedDir);
    nlohmann::json out = nlohmann::json::array();
    for (const std::string& name : templates.Entries()) {
        const auto pages =
            wizard::TemplatePageNumbers(wizard::TemplateDirOf(appDir, name, sharedDir));
        // JSON entries are only collected here and printed after the loop; with no templates the
        // output is an empty array.
        if (options.json) {
            out.push_back({{"name", name}, {"pages", pages}});
            continue;
        }
        std::printf("%s:", TerminalSafe(name).c_str());
        for (const std::string& page : pages)
            std::printf(" %s", TerminalSafe(page).c_str());
        std::printf("\n");
    }
    if (options.json)
        PrintJson(out);
    return kExitOk;
}

}  // namespace

void SetupTemplates(CLI::App& app, Invocation& invocation) {
    auto options = std::make_shared<TemplatesOptions>();
    CLI::App* sub = app.add_subcommand("templates", "List the layout templates and their pages");
    sub->add_flag("--json", options->json, "Print a JSON array of {name, pages}");
    sub->callback([options, &invocation] {
        invocation.exitCode = RunTemplates(*options, invocation.common);
    });
}

}  // namespace cli
