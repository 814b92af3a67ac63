#pragma once
// paltrune-cli templates: the layout templates and their page numbers.
#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

// Adds the subcommand, its options and its callback.
void SetupTemplates(CLI::App& app, Invocation& invocation);

}  // namespace cli
