#pragma once
// paltrune-cli templates: the layout templates and their page numbers.
#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

struct TemplatesOptions {
    bool json = false;
};

CLI::App* SetupTemplates(CLI::App& app, TemplatesOptions& options);
int RunTemplates(const TemplatesOptions& options, const CommonOptions& common);

}  // namespace cli
