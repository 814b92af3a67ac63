#pragma once
// paltrune-cli list: the skins of the archive, as the library window lists them.
#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

struct ListOptions {
    bool json = false;
};

CLI::App* SetupList(CLI::App& app, ListOptions& options);
int RunList(const ListOptions& options, const CommonOptions& common);

}  // namespace cli
