// paltrune-cli: the library and the wizard's core operations from the command line. Each
// subcommand's setup adds its options and its callback; this file only wires them up.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/BuildCommand.h"
#include "cli/CliContext.h"
#include "cli/ComposeCommand.h"
#include "cli/DeleteCommand.h"
#include "cli/DescribeCommand.h"
#include "cli/DeviceCommand.h"
#include "cli/HelpFormatter.h"
#include "cli/InterruptScope.h"
#include "cli/ListCommand.h"
#include "cli/RenameCommand.h"
#include "cli/ShareCommands.h"
#include "cli/ShowCommand.h"
#include "cli/TemplatesCommand.h"
#include "platform/System.h"

namespace {

// A word typed where a command was wanted but naming none ("paltrune-cli lst", "device lst"), with
// the commands before it; empty when that is not what went wrong. CLI11 leaves such a word over
// and reports only that a command is missing.
std::string UnknownCommand(const CLI::App& app) {
    const CLI::App* at = &app;
    std::string typed;
    while (!at->get_subcommands().empty()) {
        at = at->get_subcommands().front();
        typed += at->get_name() + " ";
    }
    if (at->get_require_subcommand_min() == 0)
        return {};
    for (const std::string& word : app.remaining(true))
        if (!word.empty() && word.front() != '-')
            return typed + word;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    platform::PrepareStandardStreams();
    // UTF-8 on every system, whatever code page the arguments came in.
    std::vector<std::string> utf8Args = platform::Utf8Arguments(argc, argv);
    std::vector<char*> args;
    for (std::string& arg : utf8Args)
        args.push_back(arg.data());
    args.push_back(nullptr);

    CLI::App app("Paltrune: skins for the BE300 handheld, from the command line", "paltrune-cli");
    app.require_subcommand(1);
    // Before the subcommands: each takes its formatter and footer from the app as it is added.
    app.formatter(std::make_shared<cli::HelpFormatter>());
    app.footer("Exit codes: 0 success, 1 failure, 2 bad usage.");
    // One line, as every other failure: a typed value must not reach the terminal raw.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return "paltrune-cli: " + cli::TerminalSafe(e.what()) + " (see --help)\n";
    });
    cli::Invocation invocation;
    cli::AddCommonOptions(app, invocation.common);
    // Once the options are known and before any command's work: what a kill interrupted is
    // settled first.
    app.parse_complete_callback([&invocation] { cli::RecoverAtStart(invocation.common); });
    // Every command: a signal lets the step in progress finish or be taken back.
    const cli::InterruptScope interrupts;

    cli::SetupList(app, invocation);
    cli::SetupShow(app, invocation);
    cli::SetupDelete(app, invocation);
    cli::SetupDescribe(app, invocation);
    cli::SetupRename(app, invocation);
    cli::SetupTemplates(app, invocation);
    cli::SetupBuild(app, invocation);
    cli::SetupCompose(app, invocation);
    cli::SetupDevice(app, invocation);
    cli::SetupExport(app, invocation);
    cli::SetupImport(app, invocation);
    cli::SetupCheck(app, invocation);

    try {
        app.parse(static_cast<int>(utf8Args.size()), args.data());
    } catch (const CLI::ParseError& e) {
        if (const std::string word = UnknownCommand(app); !word.empty()) {
            std::fprintf(stderr, "paltrune-cli: %s is not a command (see --help)\n",
                         cli::TerminalSafe(word).c_str());
            return cli::kExitUsage;
        }
        // Help goes to standard output too.
        return app.exit(e) == 0 ? cli::ExitAfterStandardOutput(cli::kExitOk) : cli::kExitUsage;
    } catch (const std::exception& e) {
        return cli::ExitAfterStandardOutput(cli::ReportFailure(e.what()));
    }
    if (cli::InterruptScope::Interrupted() && invocation.exitCode == cli::kExitOk)
        return cli::ExitAfterStandardOutput(
            cli::ReportFailure("interrupted, after the command had done its work"));
    return cli::ExitAfterStandardOutput(invocation.exitCode);
}
