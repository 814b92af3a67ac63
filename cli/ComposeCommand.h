#pragma once
// paltrune-cli compose: one page, composed as the crop and blend pages compose it.
#include <string>

#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

struct ComposeOptions {
    std::string templatePath;
    std::string maskPath;
    std::string picturePath;
    std::string outputPath;
    int scale = 100;  // the crop page's starting values
    int hpos = 50;
    int vpos = 50;
    int blend = 100;  // the blend page's starting value
    int depth = 16;
};

CLI::App* SetupCompose(CLI::App& app, ComposeOptions& options);
int RunCompose(const ComposeOptions& options, const CommonOptions& common);

}  // namespace cli
