/*
 * Wraps CLI11's help text to a fixed width. The overrides take the text from CLI11 and pass it
 * through WrapText, at full width for descriptions and footers and at the narrower
 * DescriptionWidth for text beside the column of names.
 */
#include "cli/HelpFormatter.h"

#include <sstream>

namespace cli {

std::string WrapText(const std::string& text, std::size_t width) {
    std::string out;
    std::istringstream lines(text);
    std::string line;
    bool firstLine = true;
    while (std::getline(lines, line)) {
        if (!firstLine)
            out += '\n';
        firstLine = false;
        std::size_t column = 0;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            // With width 10, "alpha beta" fits exactly (5 + 1 + 4) and "gamma" starts a new line.
            // A word longer than the width stands whole on its own line, and runs of spaces shrink
            // to one.
            if (column > 0 && column + 1 + word.size() > width) {
                out += '\n';
                column = 0;
            } else if (column > 0) {
                out += ' ';
                ++column;
            }
            out += word;
            column += word.size();
        }
    }
    return out;
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
    const std::string description = CLI::Formatter::make_description(app);
    // WrapText drops a final line break, so one is put back here and in make_footer.
    return description.empty() ? description : WrapText(description, kHelpWidth) + "\n";
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
    std::ostringstream out;
    CLI::detail::format_help(out, sub->get_display_name(true),
                             WrapText(sub->get_description(), DescriptionWidth()),
                             get_column_width());
    return out.str();
}

std::string HelpFormatter::make_option_desc(const CLI::Option* opt) const {
    return WrapText(CLI::Formatter::make_option_desc(opt), DescriptionWidth());
}

std::string HelpFormatter::make_footer(const CLI::App* app) const {
    const std::string footer = CLI::Formatter::make_footer(app);
    return footer.empty() ? footer : WrapText(footer, kHelpWidth) + "\n";
}

}  // namespace cli
