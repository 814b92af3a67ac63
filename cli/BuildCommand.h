#pragma once
// paltrune-cli build: a whole skin from a template and a picture, through the wizard's own steps:
// staging, one composed and mixed page per page number, the font colour, the move into the
// archive; the staging folder is cleared whatever happens.
#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

// Adds the subcommand, its options and its callback.
void SetupBuild(CLI::App& app, Invocation& invocation);

}  // namespace cli
