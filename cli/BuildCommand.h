#pragma once
// paltrune-cli build: a whole skin from a template and a picture, through the wizard's own steps:
// staging, one composed and mixed page per page number, the font colour, the move into the
// archive; the staging folder is cleared whatever happens.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/CliContext.h"

namespace cli {

// Settings of one page; what is not given comes from the command's own settings, and from the
// wizard's starting values below them.
struct PageSettings {
    std::optional<std::string> picture;
    std::optional<int> scale, hpos, vpos, blend, depth;
};

struct BuildOptions {
    std::string templateName;
    std::string skinName;
    std::optional<std::string> fontColor;  // "R,G,B"
    PageSettings base;
    std::vector<std::pair<std::string, PageSettings>> pages;  // --page NN and its settings
};

CLI::App* SetupBuild(CLI::App& app, BuildOptions& options);
int RunBuild(const BuildOptions& options, const CommonOptions& common);

// "R,G,B" with each of 0 ... 255 as a colour 0x00BBGGRR; nothing when malformed.
std::optional<std::uint32_t> ParseRgbTriple(const std::string& text);

}  // namespace cli
