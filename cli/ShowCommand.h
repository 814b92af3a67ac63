#pragma once
// paltrune-cli show NAME: an archived skin's files, pages and description.
#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

// Adds the subcommand, its options and its callback.
void SetupShow(CLI::App& app, Invocation& invocation);

}  // namespace cli
