#pragma once
// paltrune-cli compose: one page, composed as the crop and blend pages compose it.
#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

// Adds the subcommand, its options and its callback.
void SetupCompose(CLI::App& app, Invocation& invocation);

}  // namespace cli
