#pragma once
// paltrune-cli list: the skins of the archive, as the library window lists them.
#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

// Adds the subcommand, its options and its callback.
void SetupList(CLI::App& app, Invocation& invocation);

}  // namespace cli
