// paltrune-cli: the library and the wizard's core operations from the command line.
#include <cstdio>
#include <exception>

#include <CLI/CLI.hpp>

#include "cli/CliContext.h"
#include "cli/ComposeCommand.h"

int main(int argc, char** argv) {
    CLI::App app("Paltrune: skins for the BE300 handheld, from the command line", "paltrune-cli");
    app.require_subcommand(1);
    cli::CommonOptions common;
    cli::AddCommonOptions(app, common);

    cli::ComposeOptions composeOptions;
    CLI::App* compose = cli::SetupCompose(app, composeOptions);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? cli::kExitOk : cli::kExitUsage;
    }
    try {
        if (*compose)
            return cli::RunCompose(composeOptions, common);
    } catch (const std::exception& e) {
        return cli::ReportFailure(e.what());
    }
    return cli::kExitUsage;
}
