#pragma once
// Sharing skins as one zip file, and checking a skin before it travels:
//   paltrune-cli export NAME [-o FILE.zip]      every file of the archive skin into one zip
//                                               (default NAME.skin.zip, the skin zip's file type)
//   paltrune-cli import FILE.zip [--name NEW]   a zip, checked whole before anything is written
//   paltrune-cli check NAME [--card [PATH]]     what would fail on the handheld; 1 when anything
#include <CLI/CLI.hpp>

#include <string_view>

#include "cli/CliContext.h"
#include "library/ImportSkinZip.h"

namespace cli {

void SetupExport(CLI::App& app, Invocation& invocation);
void SetupImport(CLI::App& app, Invocation& invocation);
void SetupCheck(CLI::App& app, Invocation& invocation);

// Why an import, from a zip or from the handheld, placed nothing: the skin of that name was kept,
// or an entry was refused (then "ENTRY: REASON; " and nothingDone). The exit code to return.
int ReportNotImported(const library::ImportReport& report, const CliPrompter& prompter,
                      std::string_view nothingDone);

}  // namespace cli
