#pragma once
// paltrune-cli describe NAME DESCRIPTION: an archived skin's description, as the library shows it.
#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

// Adds the subcommand, its options and its callback.
void SetupDescribe(CLI::App& app, Invocation& invocation);

}  // namespace cli
