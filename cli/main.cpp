// paltrune-cli: the library and the wizard's core operations from the command line.
#include <exception>

#include <CLI/CLI.hpp>

#include "cli/BuildCommand.h"
#include "cli/CliContext.h"
#include "cli/ComposeCommand.h"
#include "cli/DeleteCommand.h"
#include "cli/DeviceCommand.h"
#include "cli/ListCommand.h"
#include "cli/ShowCommand.h"
#include "cli/TemplatesCommand.h"

int main(int argc, char** argv) {
    CLI::App app("Paltrune: skins for the BE300 handheld, from the command line", "paltrune-cli");
    app.require_subcommand(1);
    app.footer("Exit codes: 0 success, 1 failure, 2 bad usage.");
    // One line, as every other failure: a typed value must not reach the terminal raw.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return "paltrune-cli: " + cli::TerminalSafe(e.what()) + " (see --help)\n";
    });
    cli::CommonOptions common;
    cli::AddCommonOptions(app, common);

    cli::ListOptions listOptions;
    cli::ShowOptions showOptions;
    cli::DeleteOptions deleteOptions;
    cli::TemplatesOptions templatesOptions;
    cli::BuildOptions buildOptions;
    cli::ComposeOptions composeOptions;
    cli::DeviceOptions deviceOptions;
    CLI::App* list = cli::SetupList(app, listOptions);
    CLI::App* show = cli::SetupShow(app, showOptions);
    CLI::App* remove = cli::SetupDelete(app, deleteOptions);
    CLI::App* templates = cli::SetupTemplates(app, templatesOptions);
    CLI::App* build = cli::SetupBuild(app, buildOptions);
    CLI::App* compose = cli::SetupCompose(app, composeOptions);
    CLI::App* device = cli::SetupDevice(app, deviceOptions);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? cli::kExitOk : cli::kExitUsage;
    }
    try {
        if (*list)
            return cli::RunList(listOptions, common);
        if (*show)
            return cli::RunShow(showOptions, common);
        if (*remove)
            return cli::RunDelete(deleteOptions, common);
        if (*templates)
            return cli::RunTemplates(templatesOptions, common);
        if (*build)
            return cli::RunBuild(buildOptions, common);
        if (*compose)
            return cli::RunCompose(composeOptions, common);
        if (*device)
            return cli::RunDevice(deviceOptions, common);
    } catch (const std::exception& e) {
        return cli::ReportFailure(e.what());
    }
    return cli::kExitUsage;
}
