/*
 * Replaces the description of an archived skin and warns when the text was too long to be kept
 * whole. The callback set in SetupDescribe passes the parsed name and text to RunDescribe, which
 * lets the library make the change first.
 */
#include "cli/DescribeCommand.h"

#include <cstdio>
#include <memory>
#include <string>

#include "library/DescribeArchiveSkin.h"
#include "skin/SkinFiles.h"

namespace cli {
namespace {

struct DescribeOptions {
    std::string skin;
    std::string text;
};

int RunDescribe(const DescribeOptions& options, const CommonOptions& common) {
    if (const auto message =
            library::DescribeArchiveSkin(AppDirOf(common), options.skin, options.text))
        return ReportFailure(*message);
    // Fits the same text again to learn how much is kept; a shorter result means it was cut. The
    // warning does not change the exit code.
    const std::string kept = skin::FitDescription(options.text);
    if (kept.size() < options.text.size())
        std::fprintf(stderr,
                     "paltrune-cli: warning: the description was cut to its first %zu bytes\n",
                     kept.size());
    return kExitOk;
}

}  // namespace

void SetupDescribe(CLI::App& app, Invocation& invocation) {
    auto options = std::make_shared<DescribeOptions>();
    CLI::App* sub = app.add_subcommand("describe", "Change an archived skin's description");
    sub->add_option("NAME", options->skin, "Skin name")->required();
    sub->add_option("DESCRIPTION", options->text,
                    "The new description (at most 259 bytes; longer text is cut)")
        ->required();
    sub->callback(
        [options, &invocation] { invocation.exitCode = RunDescribe(*options, invocation.common); });
}

}  // namespace cli
