#pragma once
// paltrune-cli device list | transfer SKIN | remove SKIN: the handheld half of the library window.
// --card chooses the storage card's Skins folder instead of the Nand disk's; --json prints one
// JSON object on stdout. Exit codes as for every subcommand; a link that is down, a skin that is
// not there, a removal not confirmed and a file that did not reach the handheld exit with 1.
#include <string>

#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

struct DeviceOptions {
    enum class Action { None, List, Transfer, Remove };
    Action action = Action::None;
    std::string skin;
    bool card = false;
    bool json = false;
};

CLI::App* SetupDevice(CLI::App& app, DeviceOptions& options);
int RunDevice(const DeviceOptions& options, const CommonOptions& common);

}  // namespace cli
