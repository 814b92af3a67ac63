#pragma once
// CLI11's help, with every description and footer wrapped at word boundaries so that no line is
// wider than a standard terminal.
#include <cstddef>
#include <string>

#include <CLI/CLI.hpp>

namespace cli {

inline constexpr std::size_t kHelpWidth = 80;

// Breaks each line of text at spaces so that none is longer than width, where a word allows; the
// text's own line breaks stay.
std::string WrapText(const std::string& text, std::size_t width);

class HelpFormatter final : public CLI::Formatter {
  public:
    std::string make_description(const CLI::App* app) const override;
    std::string make_subcommand(const CLI::App* sub) const override;
    std::string make_option_desc(const CLI::Option* opt) const override;
    std::string make_footer(const CLI::App* app) const override;

  private:
    // Room for a description beside the column of names.
    std::size_t DescriptionWidth() const { return kHelpWidth - get_column_width(); }
};

}  // namespace cli
