#pragma once
// paltrune-cli device list | transfer NAME | remove NAME | cards: the handheld half of the library
// window. --card [PATH] chooses the storage card's Skins folder instead of the Nand disk's (the CF
// card found among the mounted volumes, or the one at PATH); --json prints one JSON object on
// stdout. --device-folder DIR (or PALTRUNE_DEVICE) takes a desktop folder for the handheld; without
// it Windows talks through the cable's PCLADP.dll, other systems through the app folder's device/.
// Exit codes as for every subcommand; a link that is down, a skin that is not there, a
// skin whose check found problems (unless --yes), a removal not confirmed and a file that did not
// reach the handheld exit with 1.
#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

// Adds the subcommand with its three actions, their options and their callbacks.
void SetupDevice(CLI::App& app, Invocation& invocation);

}  // namespace cli
