#pragma once
// paltrune-cli delete NAME: every file of an archived skin, after a confirmation.
#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

// Adds the subcommand, its options and its callback.
void SetupDelete(CLI::App& app, Invocation& invocation);

}  // namespace cli
