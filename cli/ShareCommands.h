#pragma once
// Sharing skins as one zip file, and checking a skin before it travels:
//   paltrune-cli export NAME [-o FILE.zip]      every file of the archive skin into one zip
//                                               (default NAME.skin.zip, the skin zip's file type)
//   paltrune-cli import FILE.zip [--name NEW]   a zip, checked whole before anything is written
//   paltrune-cli check NAME [--card [PATH]]     what would fail on the handheld; 1 when anything
#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

void SetupExport(CLI::App& app, Invocation& invocation);
void SetupImport(CLI::App& app, Invocation& invocation);
void SetupCheck(CLI::App& app, Invocation& invocation);

}  // namespace cli
