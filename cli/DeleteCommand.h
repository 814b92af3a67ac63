#pragma once
// paltrune-cli delete SKIN: every file of an archived skin, after a confirmation.
#include <string>

#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

struct DeleteOptions {
    std::string skin;
};

CLI::App* SetupDelete(CLI::App& app, DeleteOptions& options);
int RunDelete(const DeleteOptions& options, const CommonOptions& common);

}  // namespace cli
