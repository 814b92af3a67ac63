#pragma once
// paltrune-cli rename OLD NEW: every file of an archived skin under a new name, or none.
#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

// Adds the subcommand, its options and its callback.
void SetupRename(CLI::App& app, Invocation& invocation);

}  // namespace cli
