#pragma once
// paltrune-cli show SKIN: an archived skin's files, pages and description.
#include <string>

#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

struct ShowOptions {
    std::string skin;
    bool json = false;
};

CLI::App* SetupShow(CLI::App& app, ShowOptions& options);
int RunShow(const ShowOptions& options, const CommonOptions& common);

}  // namespace cli
