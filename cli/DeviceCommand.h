#pragma once
// paltrune-cli device list | transfer SKIN | remove SKIN: the handheld half of the library window.
// --card chooses the storage card's Skins folder instead of the Nand disk's; --json prints one
// JSON object on stdout. Exit codes as for every subcommand; a link that is down, a skin that is
// not there, a removal not confirmed and a file that did not reach the handheld exit with 1.
#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

// Adds the subcommand with its three actions, their options and their callbacks.
void SetupDevice(CLI::App& app, Invocation& invocation);

}  // namespace cli
