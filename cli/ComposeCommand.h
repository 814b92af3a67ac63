#pragma once
// paltrune-cli compose: one page, composed as the crop and blend pages compose it.
#include <string>

#include <CLI/CLI.hpp>

#include "cli/CliContext.h"
#include "wizard/PageComposer.h"

namespace cli {

struct ComposeOptions {
    std::string templatePath;
    std::string maskPath;
    std::string picturePath;
    std::string outputPath;
    wizard::PageGeometry geometry;
    int depth = 16;
};

CLI::App* SetupCompose(CLI::App& app, ComposeOptions& options);
int RunCompose(const ComposeOptions& options, const CommonOptions& common);

}  // namespace cli
